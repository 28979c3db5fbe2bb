#pragma once

#include "MovieBundle.h"

#include "platform/Event.h"
#include "platform/EventDispatcher.h"

#include <QPointer>
#include <QUrl>

class BinaryLoader;
class Movie;
class MovieEngine;
class QQmlComponent;
class QQmlContext;
class QQuickItem;

// Raised by MovieLoader when a load fails.
class MovieErrorEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the movie loader")

public:
    MovieErrorEvent(const QString &type, const QString &text, QObject *parent = nullptr)
        : Event(type, false, parent)
        , m_text(text)
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Loads one compiled movie into the shared engine: registers its bytes under
// the resource root its content and the installation's key make, creates its root document there and raises "init"
// once the root object exists, or "ioError" with the reason. unload() stops
// the movie and releases the resource once its objects are gone.
class MovieLoader : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString INIT = QStringLiteral("init");
    static inline const QString IO_ERROR = QStringLiteral("ioError");

    explicit MovieLoader(MovieEngine *engine, QObject *parent = nullptr);
    ~MovieLoader() override;

    // Both report asynchronously, after the call returns.
    void loadBytes(const QByteArray &bytes);
    // Fetches through the engine's guarded network access unless a loader is given.
    void load(const QUrl &url, BinaryLoader *fetcher = nullptr);
    void unload();

    bool isLoaded() const { return m_root != nullptr; }
    QObject *root() const { return m_root; }
    QQuickItem *rootItem() const;
    Movie *rootMovie() const;
    const MovieManifest &manifest() const { return m_manifest; }
    QStringList typeNames() const { return m_typeNames; }
    // "qrc:/ql-movie/<keyed digest>/" while the resource is registered.
    QUrl resourceRoot() const;
    QString errorString() const { return m_error; }

private:
    struct ReadBundle;
    void fail(const QString &error);
    void registerBundle(const ReadBundle &read, quint64 generation);
    void createRoot();
    void registerModuleTypes();
    void releaseResource();

    QPointer<MovieEngine> m_engine;
    QPointer<BinaryLoader> m_fetcher;
    QByteArray m_bytes;
    QString m_resourceRoot;
    MovieManifest m_manifest;
    QStringList m_typeNames;
    QQmlComponent *m_component = nullptr;
    QQmlContext *m_context = nullptr;
    QPointer<QObject> m_root;
    QString m_error;
    bool m_typesRegistered = false;
    quint64 m_generation = 0;
};
