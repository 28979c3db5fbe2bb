#pragma once

// What the launcher tests share: a profile document, a stage the test sizes
// and paints, and a log of every event a launcher raises.

#include "lobby/launcher/GameUnloadedEvent.h"
#include "lobby/launcher/Launcher.h"
#include "lobby/launcher/VerifyCacheEvent.h"
#include "platform/gui/Stage.h"

#include "lobby/Decryptor.h"

#include <QFile>
#include <QImage>
#include <QStringList>

inline QByteArray profileXml(const QList<QPair<QString, QString>> &params)
{
    QByteArray xml = "<config><params>";
    for (const auto &[id, value] : params)
        xml += "<param id=\"" + id.toUtf8() + "\">" + value.toUtf8() + "</param>";
    return xml + "</params></config>";
}

// A stage whose size and picture the test sets, and which can refuse full screen.
class FixedStage final : public Stage
{
public:
    QSize stageSize{1024, 768};
    DisplayState state = DisplayState::Normal;
    bool refuseFullScreen = false;

    QSize size() const override { return stageSize; }
    DisplayState displayState() const override { return state; }
    bool setDisplayState(DisplayState wanted) override
    {
        if (refuseFullScreen && wanted != DisplayState::Normal)
            return false;
        state = wanted;
        emit fullScreenChanged();
        return true;
    }
    QImage grab() override
    {
        QImage image(stageSize, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image;
    }
};

// Every event a launcher raises, in order.
struct EventLog
{
    QStringList types;
    QList<int> exitCodes;
    QStringList verifyPaths;
    QStringList verifyVersions;

    void watch(Launcher &launcher)
    {
        for (const QString &type : {Launcher::LAUNCHER_READY, Launcher::LOAD_FAILED, Launcher::GAME_CLOSE_REQUEST,
                                    GameUnloadedEvent::UNLOADED, VerifyCacheEvent::VERIFY}) {
            launcher.events()->addEventListener(type, [this](Event &event) {
                types << event.type();
                if (auto *unloaded = qobject_cast<GameUnloadedEvent *>(&event))
                    exitCodes << unloaded->exitCode();
                if (auto *verify = qobject_cast<VerifyCacheEvent *>(&event)) {
                    verifyPaths << verify->cachePath();
                    verifyVersions << verify->cacheVersion();
                }
            });
        }
    }
    int count(const QString &type) const { return int(types.count(type)); }
};


// A compiled test movie of this folder's build.
inline QByteArray movieBundle(const QString &name)
{
    QFile f(QStringLiteral(QL_MOVIES_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing bundle %s", qPrintable(name));
    return f.readAll();
}

// A game file as a game server keeps it: encrypted for its folder.
inline QByteArray encryptFor(const QString &phrase, const QString &folder, const QByteArray &plain)
{
    return Decryptor::encryptWithPhrase((phrase + folder).toUtf8(), "8saltyb!", plain);
}
