#pragma once

#include "ActiveContent.h"
#include "VideoBackend.h"

#include "VideoSurface.h"

// A video clip (flv) on the platform's player: ready when the player is,
// at most 1 x 1 until it plays, complete at the end unless looped.
class FlvContent : public ActiveContent
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the clip factory")

public:
    explicit FlvContent(QQuickItem *parent = nullptr);

    void play() override;
    void stop() override;
    void cleanup() override;
    void load() override;

    VideoSurface *surface() const { return m_surface; }
    VideoBackend *backend() const { return m_backend; }

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void onStatus(VideoBackend::Status status);
    void layoutSurface();

    QPointer<VideoBackend> m_backend;
    QPointer<VideoSurface> m_surface;
    bool m_playing = false;
    bool m_ended = false;
    bool m_sourceReady = false; // the bytes are with the player
    bool m_wantPlay = false;    // play as soon as they are
};
