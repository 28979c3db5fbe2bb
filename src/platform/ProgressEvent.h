/*
 * A non-cancelable event carrying two byte counts fixed at construction. Doubles pass to scripts
 * as plain numbers and hold whole counts exactly up to 2^53, where a 32-bit int would end near 2
 * GB.
 */
#pragma once

#include "platform/Event.h"

// A byte-progress event ("progress"): what a download has loaded of its total.
class ProgressEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(double bytesLoaded READ bytesLoaded CONSTANT)
    Q_PROPERTY(double bytesTotal READ bytesTotal CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by loaders")

public:
    static inline const QString PROGRESS = QStringLiteral("progress");

    ProgressEvent(double bytesLoaded, double bytesTotal, QObject *parent = nullptr)
        : Event(PROGRESS, false, parent)
        , m_loaded(bytesLoaded)
        , m_total(bytesTotal)
    {
    }
    double bytesLoaded() const { return m_loaded; }
    double bytesTotal() const { return m_total; }

private:
    double m_loaded = 0;
    double m_total = 0;
};
