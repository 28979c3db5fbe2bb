/*
 * Adapts a Qt Quick window to the stage interface and turns a stage image into a small encoded
 * picture. WindowStage keeps a flag that follows the window's visibility, and displayState reads
 * the flag rather than the window. StageScreenshot works as a chain: encode calls render, which
 * draws the scaled stage on black and passes the canvas to boxBlur3.
 */
#include "Stage.h"

#include <QBuffer>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <vector>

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
        // A move such as windowed to maximised leaves the flag alone and stays silent.
        if (full == m_fullScreen)
            return;
        m_fullScreen = full;
        Q_EMIT fullScreenChanged();
    });
}

QSize WindowStage::size() const
{
    return m_window ? m_window->size() : QSize();
}

Stage::DisplayState WindowStage::displayState() const
{
    // Both full-screen requests end in the same showFullScreen call, so the plain FullScreen state
    // is never reported back.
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
    // True means the window was asked; m_fullScreen follows when visibilityChanged arrives.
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
    if (w <= 0 || h <= 0)
        return out;
    // Separable: each row's three-pixel sums once, then three rows of sums
    // per output row; the same nine-pixel sum, a third of the work.
    std::vector<int> sums(size_t(3) * 3 * size_t(w));
    const auto rowSums = [&](int y, int *dst) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Edge columns stand in for their missing neighbours: in a row of several pixels, x =
            // 0 counts pixel 0 twice and pixel 1 once.
            const QRgb a = row[x > 0 ? x - 1 : 0];
            const QRgb b = row[x];
            const QRgb c = row[x + 1 < w ? x + 1 : w - 1];
            dst[3 * x] = qRed(a) + qRed(b) + qRed(c);
            dst[3 * x + 1] = qGreen(a) + qGreen(b) + qGreen(c);
            dst[3 * x + 2] = qBlue(a) + qBlue(b) + qBlue(c);
        }
    };
    // Each row holds 3 * w ints, one sum per colour channel. Only the pointers roll later, so the
    // buffer is allocated once.
    int *rows[3] = {sums.data(), sums.data() + 3 * w, sums.data() + 6 * w};
    rowSums(0, rows[1]);
    std::copy_n(rows[1], 3 * w, rows[0]); // the row above the first is the first
    rowSums(h > 1 ? 1 : 0, rows[2]);
    for (int y = 0; y < h; ++y) {
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        const int *above = rows[0];
        const int *here = rows[1];
        const int *below = rows[2];
        for (int x = 0; x < w; ++x) {
            const int i = 3 * x;
            // Integer division rounds down: nine reds of 255 give 2295 / 9 = 255, while one 255
            // among zeros gives 28.
            dst[x] = qRgb((above[i] + here[i] + below[i]) / 9, (above[i + 1] + here[i + 1] + below[i + 1]) / 9,
                          (above[i + 2] + here[i + 2] + below[i + 2]) / 9);
        }
        // Roll the three rows down; the row below the last is the last.
        int *spare = rows[0];
        rows[0] = rows[1];
        rows[1] = rows[2];
        rows[2] = spare;
        // Output row y + 1 needs source row y + 2 below it. With h = 3, y = 0 loads row 2, and y =
        // 1 copies row 2 so that the last row is its own lower neighbour.
        if (y + 2 < h)
            rowSums(y + 2, rows[2]);
        else
            std::copy_n(rows[1], 3 * w, rows[2]);
    }
    return out;
}

QImage StageScreenshot::render(const QImage &stage)
{
    // Fractions are cut off: a width of 1922 gives 480, and a side under 4 pixels gives 0 and thus
    // a null image.
    const int w = int(stage.width() * Scale);
    const int h = int(stage.height() * Scale);
    if (w <= 0 || h <= 0)
        return {};
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The inner scope ends the painter before boxBlur3 reads the canvas.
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
