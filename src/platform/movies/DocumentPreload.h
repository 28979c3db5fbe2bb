#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QQmlComponent;
class QQmlEngine;

// QML documents compiled ahead of their use. A synchronous load on the main
// thread hands the document to the engine's loader thread and sleeps until
// it is done; a document already under way there is waited for only as long
// as it is still loading, and one that is done is taken at once. The start
// asks for the documents its first screens make, in the order they make
// them, so the loader thread works while the main thread builds what came
// before. The holds keep the compiled documents in the engine's type cache
// until release().
class DocumentPreload : public QObject
{
    Q_OBJECT

public:
    explicit DocumentPreload(QQmlEngine *engine, QObject *parent = nullptr);
    ~DocumentPreload() override;

    void add(const QUrl &document);
    void add(const QList<QUrl> &documents);
    // Drops every hold; the engine keeps what its objects still use.
    void release();

private:
    QPointer<QQmlEngine> m_engine;
    QList<QQmlComponent *> m_held;
};
