#pragma once

// What the launcher tests share: a profile document, a stage the test sizes
// and paints, a log of every event a launcher raises, and the bed a
// launcher is made in.

#include "lobby/launcher/GameUnloadedEvent.h"
#include "lobby/launcher/Launcher.h"
#include "lobby/launcher/VerifyCacheEvent.h"
#include "platform/gui/Stage.h"

#include "config/MvUrlUtils.h"
#include "platform/AppStorage.h"
#include "platform/SoundSystem.h"
#include "platform/movies/MovieEngine.h"
#include "resources/Decryptor.h"
#include "support/FakeRuntimeFacts.h"
#include "support/GameFiles.h"
#include "support/QmlModules.h"
#include "transport/WireClassRegistration.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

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
        Q_EMIT fullScreenChanged();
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
    QList<int> exitStatuses;
    QStringList verifyPaths;
    QStringList verifyVersions;

    void watch(Launcher &launcher)
    {
        for (const QString &type : {Launcher::LAUNCHER_READY, Launcher::LOAD_FAILED, Launcher::GAME_CLOSE_REQUEST,
                                    GameUnloadedEvent::UNLOADED, VerifyCacheEvent::VERIFY}) {
            launcher.events()->addEventListener(type, [this](Event &event) {
                types << event.type();
                if (auto *unloaded = qobject_cast<GameUnloadedEvent *>(&event)) {
                    exitCodes << unloaded->exitCode();
                    exitStatuses << unloaded->exitStatus();
                }
                if (auto *verify = qobject_cast<VerifyCacheEvent *>(&event)) {
                    verifyPaths << verify->cachePath();
                    verifyVersions << verify->cacheVersion();
                }
            });
        }
    }
    int count(const QString &type) const { return int(types.count(type)); }
};


// A part of a launcher's view by its object name (nullptr before the view exists).
template<typename LauncherPointer>
QQuickItem *viewPart(const LauncherPointer &launcher, const char *name)
{
    QQuickItem *view = launcher->view();
    return view ? view->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
}
// One engine, movie engine and window for the whole test program; per test
// function a runtime, a silent sound system and a storage folder of its own.
class LauncherTestBed
{
protected:
    void setUpProcess()
    {
        WireClassRegistration::registerAll();
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        registerQmlModules<QmlModule::PlatformCore, QmlModule::Platform, QmlModule::Controls, QmlModule::Transport,
                           QmlModule::Lobby>();
        m_engine = std::make_unique<QQmlEngine>();
        m_movies = std::make_unique<MovieEngine>(m_engine.get());
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(800, 600);
    }
    void setUpTest()
    {
        m_facts = std::make_unique<FakeRuntimeFacts>();
        m_sound = std::make_unique<SilentSoundSystem>();
        m_storage = std::make_unique<QTemporaryDir>();
        AppStorage::setDirectory(m_storage->path());
        m_stage.state = Stage::DisplayState::Normal;
        m_stage.refuseFullScreen = false;
    }
    void tearDownTest()
    {
        AppStorage::setDirectory(QString());
        MvUrlUtils::setAppUrl(QString());
        MvUrlUtils::unsetRootUrl();
        m_facts.reset();
    }
    // A launcher in the window, on the test's stage and sound, and on the
    // program's engine unless the test brings one of its own.
    std::unique_ptr<Launcher> makeLauncher(QQmlEngine *engine = nullptr)
    {
        auto launcher = std::make_unique<Launcher>();
        launcher->setEngine(engine ? engine : m_engine.get());
        launcher->setSoundSystem(m_sound.get());
        launcher->setStage(&m_stage);
        launcher->setParentItem(m_window->contentItem());
        launcher->setSize(QSizeF(800, 600));
        return launcher;
    }

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<MovieEngine> m_movies;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<FakeRuntimeFacts> m_facts;
    std::unique_ptr<SilentSoundSystem> m_sound;
    std::unique_ptr<QTemporaryDir> m_storage;
    FixedStage m_stage;
};
