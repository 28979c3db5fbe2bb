/*
 * Passes the sound system's master volume and its changes on to QML, reading 0 once that system is
 * gone.
 */
#include "SoundOutput.h"

#include "platform/SoundSystem.h"

SoundOutput::SoundOutput(QObject *parent)
    : QObject(parent)
    , m_sound(&SoundSystem::current())
{
    connect(m_sound, &SoundSystem::masterVolumeChanged, this, &SoundOutput::masterVolumeChanged);
}

double SoundOutput::masterVolume() const
{
    return m_sound ? m_sound->masterVolume() : 0.0;
}
