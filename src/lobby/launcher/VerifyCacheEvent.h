#pragma once

#include "platform/Event.h"

// Asks the host to compare a cache folder's stored version with the
// profile's and to clear the folder when they differ.
class VerifyCacheEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QString cachePath READ cachePath CONSTANT)
    Q_PROPERTY(QString cacheVersion READ cacheVersion CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the launcher")

public:
    static inline const QString VERIFY = QStringLiteral("verify");

    VerifyCacheEvent(const QString &cachePath, const QString &cacheVersion, QObject *parent = nullptr)
        : Event(VERIFY, false, parent)
        , m_cachePath(cachePath)
        , m_cacheVersion(cacheVersion)
    {
    }

    QString cachePath() const { return m_cachePath; }
    QString cacheVersion() const { return m_cacheVersion; }

private:
    QString m_cachePath;
    QString m_cacheVersion;
};
