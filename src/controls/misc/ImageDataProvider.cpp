/*
 * Turns in-memory pictures into URLs an image element can load. publish() stores the image under a
 * fresh id and returns its URL, requestImage() looks the id up when the engine asks, and
 * withdraw() removes the entry. The table is one per process, shared by the providers of all
 * engines and guarded by its mutex, since requests may come from another thread.
 */
#include "ImageDataProvider.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>
#include <QQmlEngine>
#include <QRandomGenerator>

namespace {

// The pictures on offer; the image reader asks from its own thread.
struct Store
{
    QMutex lock;
    QHash<QString, QImage> images;
    quint64 next = 1;
};

Store &store()
{
    static Store s;
    return s;
}

} // namespace

ImageDataProvider::ImageDataProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage ImageDataProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImage image;
    {
        // Held just for the lookup; the implicitly shared copy lets the slow scaling run unlocked.
        QMutexLocker lock(&store().lock);
        image = store().images.value(id);
    }
    // Reports the stored size, before any scaling.
    if (size)
        *size = image.size();
    if (!image.isNull() && requestedSize.isValid() && requestedSize != image.size())
        image = image.scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool ImageDataProvider::isImageData(const QVariant &source)
{
    const QMetaType type = source.metaType();
    return type == QMetaType::fromType<QImage>() || type == QMetaType::fromType<QPixmap>()
        || type == QMetaType::fromType<QByteArray>();
}

QImage ImageDataProvider::imageOf(const QVariant &source)
{
    const QMetaType type = source.metaType();
    if (type == QMetaType::fromType<QImage>())
        return source.value<QImage>();
    if (type == QMetaType::fromType<QPixmap>())
        return source.value<QPixmap>().toImage();
    if (type == QMetaType::fromType<QByteArray>())
        return QImage::fromData(source.toByteArray());
    return {};
}

bool ImageDataProvider::sameSource(const QVariant &a, const QVariant &b)
{
    const QMetaType pixmap = QMetaType::fromType<QPixmap>();
    // Copies of one pixmap share a cache key; separately built pixmaps differ even with equal
    // pixels.
    if (a.metaType() == pixmap && b.metaType() == pixmap)
        return a.value<QPixmap>().cacheKey() == b.value<QPixmap>().cacheKey();
    return a == b;
}

QUrl ImageDataProvider::publish(QQmlEngine *engine, const QImage &image)
{
    if (!engine || image.isNull())
        return {};
    // The engine takes ownership of the provider.
    if (!engine->imageProvider(Name))
        engine->addImageProvider(Name, new ImageDataProvider);
    QString id;
    {
        QMutexLocker lock(&store().lock);
        // A random part too: a movie's Image may ask this provider, and must not find other controls' data.
        id = QStringLiteral("%1-%2").arg(store().next++).arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        store().images.insert(id, image);
    }
    return QUrl(QStringLiteral("image://%1/%2").arg(Name, id));
}

void ImageDataProvider::withdraw(const QUrl &url)
{
    if (url.scheme() != QLatin1String("image") || url.host() != Name)
        return;
    QMutexLocker lock(&store().lock);
    // The path starts with a slash, which is not part of the id: "/1-ab" becomes "1-ab".
    store().images.remove(url.path().mid(1));
}
