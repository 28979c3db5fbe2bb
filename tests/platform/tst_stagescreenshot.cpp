// The picture the hosting page receives: a quarter-size JPEG of the stage,
// blurred 3x3, in Base64.
#include "platform/gui/Stage.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// The nine-pixel mean, edges clamped, pixel by pixel.
QImage naiveBlur(const QImage &image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb p = image.pixel(qBound(0, x + dx, w - 1), qBound(0, y + dy, h - 1));
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            }
            out.setPixel(x, y, qRgb(r / 9, g / 9, b / 9));
        }
    }
    return out;
}

QImage noise(int w, int h, quint32 seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256))));
    return image;
}

} // namespace

class tst_StageScreenshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blurIsTheNinePixelMean_data();
    void blurIsTheNinePixelMean();
    void blurOfOnePointOfLight();
    void encodesAQuarterSizeJpeg_data();
    void encodesAQuarterSizeJpeg();
};

void tst_StageScreenshot::blurIsTheNinePixelMean_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("one row") << QSize(5, 1);
    QTest::newRow("one column") << QSize(1, 5);
    QTest::newRow("two by two") << QSize(2, 2);
    QTest::newRow("two rows") << QSize(9, 2);
    QTest::newRow("odd") << QSize(7, 3);
    QTest::newRow("a quarter of 320x240") << QSize(80, 60);
}

void tst_StageScreenshot::blurIsTheNinePixelMean()
{
    QFETCH(QSize, size);
    const QImage image = noise(size.width(), size.height(), quint32(size.width() * 131 + size.height()));
    const QImage blurred = StageScreenshot::boxBlur3(image);
    QCOMPARE(blurred.size(), size);
    QCOMPARE(blurred, naiveBlur(image));
}

void tst_StageScreenshot::blurOfOnePointOfLight()
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixel(1, 1, qRgb(255, 90, 9));
    QImage blurred = StageScreenshot::boxBlur3(image);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            QCOMPARE(blurred.pixel(x, y), qRgb(28, 10, 1)); // every pixel sees the centre once

    image.fill(Qt::black);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    blurred = StageScreenshot::boxBlur3(image);
    QCOMPARE(blurred.pixel(0, 0), qRgb(113, 113, 113)); // the clamped corner counts four times
    QCOMPARE(blurred.pixel(1, 0), qRgb(56, 56, 56)); // twice
    QCOMPARE(blurred.pixel(1, 1), qRgb(28, 28, 28)); // once
    QCOMPARE(blurred.pixel(2, 2), qRgb(0, 0, 0));
}

void tst_StageScreenshot::encodesAQuarterSizeJpeg_data()
{
    QTest::addColumn<QSize>("stage");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("1024x768") << QSize(1024, 768) << QSize(256, 192);
    QTest::newRow("fractions dropped") << QSize(1283, 722) << QSize(320, 180);
    QTest::newRow("too small to draw") << QSize(3, 3) << QSize();
}

void tst_StageScreenshot::encodesAQuarterSizeJpeg()
{
    QFETCH(QSize, stage);
    QFETCH(QSize, picture);
    const QString text = StageScreenshot::encode(noise(stage.width(), stage.height(), 7));
    if (picture.isEmpty()) {
        QVERIFY(text.isNull());
        return;
    }
    const QByteArray jpeg = QByteArray::fromBase64(text.toLatin1());
    QVERIFY(jpeg.startsWith("\xff\xd8")); // a JPEG
    QImage decoded;
    QVERIFY(decoded.loadFromData(jpeg, "JPEG"));
    QCOMPARE(decoded.size(), picture);
}

QTEST_MAIN(tst_StageScreenshot)
#include "tst_stagescreenshot.moc"
