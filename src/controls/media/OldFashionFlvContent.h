#pragma once

#include "ActiveContent.h"
#include "VideoBackend.h"

#include "VideoSurface.h"

// The stream-fed video clip: play() restarts the stream from its start,
// stop() pauses it, the metadata sizes the surface and raises "READY".
class OldFashionFlvContent : public ActiveContent
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the clip factory")

public:
    explicit OldFashionFlvContent(QQuickItem *parent = nullptr);

    void play() override;
    void stop() override;
    void cleanup() override;
    void load() override;

    VideoSurface *surface() const { return m_surface; }
    QQuickItem *holder() const { return m_holder; }
    VideoBackend *backend() const { return m_backend; }

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void onStatus(VideoBackend::Status status);
    void onMetaData(const QSize &size);
    void layoutHolder();
    void startStream();

    QPointer<VideoBackend> m_backend;
    QPointer<QQuickItem> m_holder;
    QPointer<VideoSurface> m_surface;
    bool m_ended = false;
    QByteArray m_bytes;
    bool m_arrived = false;
    bool m_wantPlay = false;
};
