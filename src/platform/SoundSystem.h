#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The sound output of the launcher and its game: the channel probe run at
// start, the named sounds the launcher plays, and one master volume that
// every sound (the game's too, which binds to masterVolume) is scaled by.
class SoundSystem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double masterVolume READ masterVolume NOTIFY masterVolumeChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The launcher's sound output")

public:
    using QObject::QObject;

    // Plays a short built-in clip; false when that yields no sound channel.
    virtual bool probeChannel() = 0;
    // Starts fetching a sound kept under name; a failure only drops it. A
    // system that fetches reports the outcome with soundLoaded or soundDropped.
    virtual void load(const QString &name, const QUrl &url) = 0;
    virtual bool has(const QString &name) const = 0;
    // Plays a loaded sound; an unknown name or a failing sound does nothing.
    virtual void play(const QString &name) = 0;
    // Forgets every loaded sound.
    virtual void clear() = 0;

    double masterVolume() const { return m_masterVolume; }
    // Clamped to 0..1; NaN reads as 1.
    void setMasterVolume(double volume);

    // The sound system of this process: a silent one unless one was installed.
    static SoundSystem &current();
    // Installs a sound system (nullptr restores the silent one); not owned.
    static void setCurrent(SoundSystem *sound);

Q_SIGNALS:
    void masterVolumeChanged();
    void soundLoaded(const QString &name);
    void soundDropped(const QString &name);

private:
    double m_masterVolume = 1;
};

// No sound at all, and no failure: for CI, the headless demo and machines
// without audio. It remembers what it was asked, so tests can look.
class SilentSoundSystem final : public SoundSystem
{
    Q_OBJECT

public:
    using SoundSystem::SoundSystem;

    bool probeChannel() override
    {
        ++m_probes;
        return m_hasChannel;
    }
    void load(const QString &name, const QUrl &url) override { m_sounds.insert(name, url); }
    bool has(const QString &name) const override { return m_sounds.contains(name); }
    void play(const QString &name) override
    {
        if (has(name))
            m_played.append(name);
    }
    void clear() override { m_sounds.clear(); }

    // A machine without a channel, for the probe's failure road.
    void setHasChannel(bool on) { m_hasChannel = on; }
    int probes() const { return m_probes; }
    QUrl urlOf(const QString &name) const { return m_sounds.value(name); }
    QStringList played() const { return m_played; }

private:
    QHash<QString, QUrl> m_sounds;
    QStringList m_played;
    bool m_hasChannel = true;
    int m_probes = 0;
};
