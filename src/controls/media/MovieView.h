#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Movie;
class MovieLoader;

// A movie loader element: shows the compiled movie at `source`, loaded into
// the engine's shared movie engine, and raises init() once its root exists.
class MovieView : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY contentChanged)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY contentChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY contentChanged)
    QML_ELEMENT

public:
    explicit MovieView(QQuickItem *parent = nullptr);
    ~MovieView() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    qreal contentWidth() const { return m_contentSize.width(); }
    qreal contentHeight() const { return m_contentSize.height(); }
    bool isLoaded() const;
    Movie *movie() const;
    QQuickItem *content() const;

    // Starts loading now when the source differs from what is loaded.
    Q_INVOKABLE void validateNow();
    Q_INVOKABLE void unloadAndStop();

Q_SIGNALS:
    void sourceChanged();
    void contentChanged();
    void init();
    void ioError(const QString &error);

protected:
    void componentComplete() override;

private:
    void onInit();

    QUrl m_source;
    QUrl m_loadedSource;
    QSizeF m_contentSize;
    MovieLoader *m_loader = nullptr;
    bool m_validateQueued = false;
};
