#include "Stage.h"

#include <QBuffer>
#include <QPainter>
#include <QQuickWindow>

WindowStage::WindowStage(QQuickWindow *window, QObject *parent)
    : Stage(parent)
    , m_window(window)
{
    if (!window)
        return;
    m_fullScreen = window->visibility() == QWindow::FullScreen;
    connect(window, &QWindow::widthChanged, this, &Stage::resized);
    connect(window, &QWindow::heightChanged, this, &Stage::resized);
    connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        const bool full = visibility == QWindow::FullScreen;
        if (full == m_fullScreen)
            return;
        m_fullScreen = full;
        emit fullScreenChanged();
    });
}

QSize WindowStage::size() const
{
    return m_window ? m_window->size() : QSize();
}

Stage::DisplayState WindowStage::displayState() const
{
    return m_fullScreen ? DisplayState::FullScreenInteractive : DisplayState::Normal;
}

bool WindowStage::setDisplayState(DisplayState state)
{
    if (!m_window)
        return false;
    if (state == DisplayState::Normal)
        m_window->showNormal();
    else
        m_window->showFullScreen();
    return true;
}

QImage WindowStage::grab()
{
    return m_window ? m_window->grabWindow() : QImage();
}

QImage StageScreenshot::boxBlur3(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(qBound(0, y + dy, h - 1)));
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb p = row[qBound(0, x + dx, w - 1)];
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            }
            dst[x] = qRgb(r / 9, g / 9, b / 9);
        }
    }
    return out;
}

QImage StageScreenshot::render(const QImage &stage)
{
    const int w = int(stage.width() * Scale);
    const int h = int(stage.height() * Scale);
    if (w <= 0 || h <= 0)
        return {};
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(Scale, Scale);
        painter.drawImage(0, 0, stage);
    }
    return boxBlur3(canvas);
}

QString StageScreenshot::encode(const QImage &stage)
{
    const QImage picture = render(stage);
    if (picture.isNull())
        return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG", JpegQuality) || jpeg.isEmpty())
        return {};
    return QString::fromLatin1(jpeg.toBase64());
}
