#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QUrl>
#include <QVariant>

class QQmlEngine;

// Image data handed to a control as a source (a QImage, a QPixmap or the
// bytes of an encoded picture) for the Image elements of its skin, which
// take URLs: each piece is served as "image://quaylight-data/<n>-<random>"
// until it is withdrawn.
class ImageDataProvider final : public QQuickImageProvider
{
public:
    static inline const QString Name = QStringLiteral("quaylight-data");

    ImageDataProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Whether source is image data rather than a URL text, and its image
    // (null for bytes that are no picture).
    static bool isImageData(const QVariant &source);
    static QImage imageOf(const QVariant &source);
    // Whether two sources are the same (a pixmap has no comparison of its own).
    static bool sameSource(const QVariant &a, const QVariant &b);

    // Serves image in engine (its provider is added when missing) and
    // returns the URL; withdraw() lets it go.
    static QUrl publish(QQmlEngine *engine, const QImage &image);
    static void withdraw(const QUrl &url);
};
