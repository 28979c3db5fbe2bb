#pragma once

#include "platform/BinaryLoader.h"
#include "platform/EventDispatcher.h"

#include <QJSValue>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class MovieEngine;

// A loading-screen clip: one picture, compiled movie or video fetched by
// URL, chosen by the URL's extension. It raises "READY" when the media can
// be shown and "complete" when it has finished or failed (as events for
// script and C++ listeners, and as the ready() and complete() signals), and
// releases everything on cleanup(). Every outcome arrives after load()
// returns, so a listener attached to a fresh clip hears it; a clip that
// failed never becomes ready, and a cleaned-up one raises nothing more.
class ActiveContent : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY optionsChanged)
    Q_PROPERTY(bool autoPlay READ autoPlay WRITE setAutoPlay NOTIFY optionsChanged)
    Q_PROPERTY(bool looped READ looped WRITE setLooped NOTIFY optionsChanged)
    Q_PROPERTY(bool rescale READ rescale WRITE setRescale NOTIFY optionsChanged)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch NOTIFY optionsChanged)
    Q_PROPERTY(QString valign READ valign WRITE setValign NOTIFY optionsChanged)
    Q_PROPERTY(qreal maxScale READ maxScale WRITE setMaxScale NOTIFY optionsChanged)
    Q_PROPERTY(bool fitToScreen READ fitToScreen WRITE setFitToScreen NOTIFY optionsChanged)
    Q_PROPERTY(bool isError READ isError NOTIFY stateChanged)
    Q_PROPERTY(bool completed READ isCompleted NOTIFY stateChanged)
    Q_PROPERTY(qreal maxWidth READ maxWidth NOTIFY limitsChanged)
    Q_PROPERTY(qreal maxHeight READ maxHeight NOTIFY limitsChanged)
    Q_PROPERTY(QObject *rootMovieClip READ rootMovieClip NOTIFY stateChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Made by the clip factory")

public:
    static inline const QString READY_EVENT = QStringLiteral("READY");
    static inline const QString COMPLETE_EVENT = QStringLiteral("complete");
    static inline const QString UNRECOGNIZED_FORMAT = QStringLiteral("Unrecognized format specified!");
    static constexpr qreal Unbounded = -1;

    enum class Kind { None, Image, Swf, Flv, OldFashionFlv };

    struct Options
    {
        bool autoPlay = true;
        bool looped = false;
        bool rescale = true;
        bool stretch = true;
        QString valign = QStringLiteral("top");
        qreal maxScale = 1;
        bool oldFashionFlv = false;
        bool fitToScreen = false;
    };

    // The kind for url by its path's extension, lower-cased; None when unrecognised.
    static Kind kindFor(const QString &url, bool oldFashionFlv = false);
    // Makes, configures and starts loading the clip for url under parent;
    // null with *error = "Unrecognized format specified!" for an unknown extension.
    static ActiveContent *load(const QString &url, const Options &options, QQuickItem *parent, QString *error);

    // The downloader class of pictures and movies (the launcher installs its
    // caching loader); unset, they come through the movie engine's guarded
    // access. Videos always do.
    static void setLoaderClass(BinaryLoaderFactory factory);
    static BinaryLoaderFactory loaderClass();
    // The movie engine of clips that are not inside a configured QML engine.
    static void setDefaultMovieEngine(MovieEngine *engine);

    EventDispatcher *events() const { return m_events; }
    Q_INVOKABLE void addEventListener(const QString &type, const QJSValue &listener, int priority = 0);
    Q_INVOKABLE void removeEventListener(const QString &type, const QJSValue &listener);
    Q_INVOKABLE bool hasEventListener(const QString &type) const;

    explicit ActiveContent(QQuickItem *parent = nullptr);
    ~ActiveContent() override;

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    bool autoPlay() const { return m_options.autoPlay; }
    void setAutoPlay(bool on);
    bool looped() const { return m_options.looped; }
    void setLooped(bool on);
    bool rescale() const { return m_options.rescale; }
    void setRescale(bool on);
    bool stretch() const { return m_options.stretch; }
    void setStretch(bool on);
    QString valign() const { return m_options.valign; }
    void setValign(const QString &valign);
    qreal maxScale() const { return m_options.maxScale; }
    void setMaxScale(qreal scale);
    bool fitToScreen() const { return m_options.fitToScreen; }
    void setFitToScreen(bool on);

    bool isError() const { return m_error; }
    bool isCompleted() const { return m_completed; }
    qreal maxWidth() const { return m_maxWidth; }
    qreal maxHeight() const { return m_maxHeight; }
    virtual QObject *rootMovieClip() const { return nullptr; }

    Q_INVOKABLE virtual void play();
    Q_INVOKABLE virtual void stop() {}
    // Kinds call the base first: from then on the clip raises nothing.
    Q_INVOKABLE virtual void cleanup();
    Q_INVOKABLE virtual void load() {}
    bool isCleanedUp() const { return m_cleanedUp; }

    // y of an element of height h in a clip of height clipHeight for valign;
    // any other value than top, middle or bottom leaves currentY.
    static qreal alignedY(const QString &valign, qreal clipHeight, qreal h, qreal currentY);

Q_SIGNALS:
    void optionsChanged();
    void stateChanged();
    void limitsChanged();
    void ready();
    void complete();

protected:
    void dispatchCompleteEvent();
    void dispatchReadyEvent();
    void handleIOError(const QString &why = QString());
    // handleIOError() on a later turn of the loop, for failures found while
    // load() is still running; dropped when the clip is cleaned up first.
    void failLater(const QString &why);
    void setMaxSize(qreal width, qreal height);
    void setVerticalAlign(QQuickItem *element);
    void removeAllChildren();
    MovieEngine *movieEngine() const;
    // A downloader of the clip loader class, or null (with a failure on the
    // next turn) when the sandbox refuses url.
    BinaryLoader *makeLoader(const QUrl &url);
    // A downloader through the movie engine's guarded network access, or
    // null (with a failure on the next turn) when there is no engine.
    BinaryLoader *makeGuardedLoader();
    // Fetches url() whole through the guarded access, off the loop and
    // under the transfer time-out; arrived runs with the bytes, a failure
    // goes to handleIOError(). A new fetch replaces the one under way.
    void fetchMedia(std::function<void(const QByteArray &)> arrived);
    void dropMediaFetch();

private:
    EventDispatcher *m_events = nullptr;
    QPointer<BinaryLoader> m_mediaFetch;
    QString m_url;
    Options m_options;
    bool m_error = false;
    bool m_completed = false;
    bool m_cleanedUp = false;
    qreal m_maxWidth = Unbounded;
    qreal m_maxHeight = Unbounded;
};
