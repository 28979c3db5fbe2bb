/*
 * Carries one finished resource to its listeners as a read-only event. Bytes, URL and local path
 * are fixed at construction, and the getters also serve as the property readers.
 */
#pragma once

#include "platform/Event.h"

#include <QByteArray>

// Raised by CachedUrlLoader after each completion, copy or download, before
// the users' completion handlers run.
class ResourceLoadedEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QByteArray data READ data CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString localPath READ localPath CONSTANT)

public:
    static inline const QString LOADED = QStringLiteral("resourceLoaded");

    ResourceLoadedEvent(const QString &type, const QByteArray &data, const QString &url, const QString &localPath,
                        bool cancelable = false, QObject *parent = nullptr)
        : Event(type, cancelable, parent)
        , m_data(data)
        , m_url(url)
        , m_localPath(localPath)
    {
    }

    // QByteArray is implicitly shared, so returning it by value does not duplicate the file's
    // bytes unless one holder modifies its copy.
    QByteArray data() const { return m_data; }
    QString url() const { return m_url; }
    QString localPath() const { return m_localPath; }

private:
    QByteArray m_data;
    QString m_url;
    QString m_localPath;
};
