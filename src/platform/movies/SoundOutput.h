#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class SoundSystem;

// The master volume as game modules see it, so that a game's own sounds
// follow the player's sound setting:
//   SoundEffect { volume: 0.8 * SoundOutput.masterVolume }
// It follows the process's sound system as installed when the engine first
// uses it (the program installs its one before any engine exists).
class SoundOutput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double masterVolume READ masterVolume NOTIFY masterVolumeChanged)

public:
    explicit SoundOutput(QObject *parent = nullptr);

    double masterVolume() const;

Q_SIGNALS:
    void masterVolumeChanged();

private:
    QPointer<SoundSystem> m_sound;
};
