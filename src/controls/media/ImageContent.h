/*
 * Declares the bitmap clip, whose private slots carry a load from fetched bytes to decoded image
 * and a play from countdown to completion.
 */
#pragma once

#include "ActiveContent.h"

#include "PictureItem.h"
class SchedulerTimer;

// A picture clip (gif, jpg, png): shows the bitmap and, unless looped,
// completes 500 ms after play().
class ImageContent : public ActiveContent
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the clip factory")

public:
    static constexpr int PlayTimeMs = 500;

    explicit ImageContent(QQuickItem *parent = nullptr);
    ~ImageContent() override;

    void play() override;
    void cleanup() override;
    void load() override;

    PictureItem *picture() const { return m_picture; }

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void arrived(const QByteArray &bytes);
    void decoded(const QImage &image);
    void countdownExpired();
    void stopCountdowns();

    // Guarded pointers, so they read null once the object is deleted elsewhere.
    QPointer<PictureItem> m_picture;
    QPointer<BinaryLoader> m_loader;
    // One entry for each play() of an unlooped clip; stopCountdowns() empties the list as it
    // deletes the timers.
    QList<SchedulerTimer *> m_countdowns;
};
