#pragma once

// The UI framework's list collection in its externalizable AMF3 form
// ("flex.messaging.io.ArrayCollection", body: one AMF3 array). It carries a
// round's feature states; a plain array where a list belongs is not one.

#include "Externalizable.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ArrayCollection : public QObject, public Externalizable
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "flex.messaging.io.ArrayCollection")
    Q_PROPERTY(QVariantList source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int length READ length NOTIFY sourceChanged)

public:
    explicit ArrayCollection(QObject *parent = nullptr);
    explicit ArrayCollection(QVariantList source, QObject *parent = nullptr);

    QVariantList source() const { return m_source; }
    void setSource(const QVariantList &source);
    int length() const { return int(m_source.size()); }
    Q_INVOKABLE QVariant getItemAt(int index) const { return m_source.value(index); }

    void writeExternal(Amf3Output &output) const override;
    void readExternal(Amf3Input &input) override;

Q_SIGNALS:
    void sourceChanged();

private:
    QVariantList m_source;
};
