#pragma once

#include "ActiveContent.h"

class Movie;
class MovieLoader;

// A compiled-movie clip (swf): fetched with the clip loader class, run in
// the launcher's shared movie engine, scaled to the clip and complete when
// its root timeline reaches its last frame (unless looped).
class SwfContent : public ActiveContent
{
    Q_OBJECT
    Q_PROPERTY(QObject *swfMovieClip READ swfMovieClip NOTIFY stateChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Made by the clip factory")

public:
    explicit SwfContent(QQuickItem *parent = nullptr);
    ~SwfContent() override;

    // The one factor for both axes: the width ratio when it is the smaller
    // and stretch is off, else the height ratio.
    static qreal scaleFactor(const QSizeF &clip, const QSizeF &holder, bool stretch);

    QObject *rootMovieClip() const override;
    Movie *swfMovie() const;
    QObject *swfMovieClip() const;
    QQuickItem *holder() const { return m_holder; }

    void play() override;
    void stop() override;
    void cleanup() override;
    void load() override;

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void bytesArrived(const QByteArray &bytes);
    void initialised();
    void applyScale();
    void placeHolder();
    void onFrame();

    QPointer<BinaryLoader> m_fetcher;
    MovieLoader *m_loader = nullptr;
    QPointer<QQuickItem> m_holder;
    QMetaObject::Connection m_frameWatch;
    bool m_listeningToResize = true;
};
