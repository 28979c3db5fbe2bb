/*
 * Keeps the process-wide sound system, with a silent fallback, and a master volume that signals
 * only real changes.
 */
#include "SoundSystem.h"

#include <QtNumeric>

namespace {
SoundSystem *g_current = nullptr;
}

void SoundSystem::setMasterVolume(double volume)
{
    // NaN is caught first because qBound's comparisons cannot order it.
    const double clamped = qIsNaN(volume) ? 1.0 : qBound(0.0, volume, 1.0);
    if (clamped == m_masterVolume)
        return;
    m_masterVolume = clamped;
    Q_EMIT masterVolumeChanged();
}

SoundSystem &SoundSystem::current()
{
    static SilentSoundSystem silent;
    return g_current ? *g_current : silent;
}

void SoundSystem::setCurrent(SoundSystem *sound)
{
    g_current = sound;
}
