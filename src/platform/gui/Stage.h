#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>

class QQuickWindow;

// The surface the launcher is shown on: its size, its display state and a
// picture of it. Full screen may be refused (a page outside a user action).
class Stage : public QObject
{
    Q_OBJECT

public:
    enum class DisplayState { Normal, FullScreen, FullScreenInteractive };
    Q_ENUM(DisplayState)

    using QObject::QObject;

    virtual QSize size() const = 0;
    virtual DisplayState displayState() const = 0;
    // False when the change was refused; the state then stays as it was.
    virtual bool setDisplayState(DisplayState state) = 0;
    // What the stage shows now; a null image when it cannot be drawn.
    virtual QImage grab() = 0;

    bool isFullScreen() const { return displayState() != DisplayState::Normal; }

Q_SIGNALS:
    void resized();
    void fullScreenChanged();
};

// The stage of a Qt Quick window.
class WindowStage final : public Stage
{
    Q_OBJECT

public:
    explicit WindowStage(QQuickWindow *window, QObject *parent = nullptr);

    QSize size() const override;
    DisplayState displayState() const override;
    bool setDisplayState(DisplayState state) override;
    QImage grab() override;

private:
    QPointer<QQuickWindow> m_window;
    bool m_fullScreen = false;
};

// The picture the hosting page asks for: the stage at a quarter of its size
// on black, blurred 3x3, as Base64 of a JPEG of quality 80 (null when the
// encoding yields nothing).
class StageScreenshot
{
public:
    StageScreenshot() = delete;

    static constexpr double Scale = 0.25;
    static constexpr int JpegQuality = 80;

    static QString encode(const QImage &stage);
    // The scaled, blurred picture before encoding.
    static QImage render(const QImage &stage);
    // A 3x3 box blur, edges clamped.
    static QImage boxBlur3(const QImage &image);
};
