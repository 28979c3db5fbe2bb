#include "DocumentPreload.h"

#include <QQmlComponent>
#include <QQmlEngine>

DocumentPreload::DocumentPreload(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

DocumentPreload::~DocumentPreload()
{
    release();
}

void DocumentPreload::add(const QUrl &document)
{
    if (!m_engine || document.isEmpty())
        return;
    // Not children: each hold goes while its engine is still whole, in release().
    m_held.append(new QQmlComponent(m_engine, document, QQmlComponent::Asynchronous));
}

void DocumentPreload::add(const QList<QUrl> &documents)
{
    for (const QUrl &document : documents)
        add(document);
}

void DocumentPreload::release()
{
    // Deleting a component after its engine would reach into a type loader
    // that is gone, so holds whose engine went first are let go unfreed; the
    // owner releases before the engine ends.
    if (m_engine)
        qDeleteAll(m_held);
    m_held.clear();
}
