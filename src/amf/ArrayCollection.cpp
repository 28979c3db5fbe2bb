/*
 * Wraps a variant list as an externalizable object whose body is one AMF3 value: writing hands the
 * list over as it stands, and reading takes one value back and reduces it to a list.
 */
#include "ArrayCollection.h"

#include "AmfValues.h"

ArrayCollection::ArrayCollection(QObject *parent)
    : QObject(parent)
{
}

ArrayCollection::ArrayCollection(QVariantList source, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
{
}

void ArrayCollection::setSource(const QVariantList &source)
{
    // Signals even when the new list equals the old.
    m_source = source;
    Q_EMIT sourceChanged();
}

void ArrayCollection::writeExternal(Amf3Output &output) const
{
    output.writeObject(m_source);
}

void ArrayCollection::readExternal(Amf3Input &input)
{
    const QVariant body = input.readObject();
    if (body.typeId() == QMetaType::QVariantList)
        m_source = body.toList();
    else if (body.metaType() == QMetaType::fromType<AmfMixedArray>())
        m_source = body.value<AmfMixedArray>().dense;
    else
        m_source.clear(); // anything but an array is an empty list
}
