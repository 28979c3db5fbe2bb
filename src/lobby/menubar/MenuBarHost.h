#pragma once

#include "config/CasinoAppConfig.h"
#include "platform/EventDispatcher.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>

#include <functional>

class MovieEngine;
class MovieLoader;
class RepeatTimer;
class DecimalAmount;

// Hosts the menu-bar movie beside the game: decides whether it is wanted,
// loads it into the launcher's engine, sets it up, turns its commands into
// signals for the launcher, answers its balance requests, starts it after
// the hand-over, shows and hides it (with the 2 s auto-hide) and drops it.
//
// The bar's application object is the movie's root. It raises its commands
// as events: on itself when it is an EventDispatcher, else on the dispatcher
// its "events" property holds. Members it lacks are skipped, never called.
class MenuBarHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *menuBarObj READ menuBarObj NOTIFY menuBarObjChanged)
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    static constexpr int kAutoHideMs = 2000;
    static constexpr int kClosePriority = 500;

    enum class Decision { Waiting, Creating, NotWanted };

    explicit MenuBarHost(MovieEngine *engine, QObject *parent = nullptr);
    ~MenuBarHost() override;

    void setProfile(CasinoAppConfig *profile) { m_profile = profile; }
    // The group the bar movie is shown in (its minimum height is the bar's).
    void setGroup(QQuickItem *group) { m_group = group; }

    // The creation rule. Waiting while the profile has neither loaded nor
    // failed; never a bar in development; wanted with barState "on", or "on-if-jackpot"
    // once a jackpot update is pending. Loads the movie at most once.
    Decision tryCreate(bool profileSettled, bool development, bool jackpotPending, const QUrl &url);
    // Wanted with barState "on", or "on-if-jackpot" once a jackpot update is pending; never "off".
    static bool isMenuBarEnabled(const QString &barState, bool jackpotPending);

    bool triedToCreate() const { return m_tried; }
    bool isLoaded() const { return m_bar != nullptr; }
    bool isSetUp() const { return m_setUp; }
    QObject *menuBarObj() const { return m_bar; }
    QQuickItem *barItem() const;
    EventDispatcher *barEvents() const;

    // After "menuBarLoaded": parameters, command listeners, account and menu buttons.
    void setUp();
    // At game initialisation: the four state flags from the settings and the
    // four buttons by the game's control flags. Skipped without a bar.
    void setUpState(const QVariantMap &state, bool creditsDisplayModeControl, bool fullscreenControl,
                    bool volumeControls, bool stretchControl);
    void setBarProperty(const char *name, const QVariant &value);
    void showBarButton(const char *name, bool show);
    // The remoting service's balance answer.
    void answerBalance(bool ok, const DecimalAmount &amount, const QString &currency);
    // Hands an event to the bar's dispatcher, when it has one.
    void deliver(Event &event);
    // Calls the bar's start(canClose) once, when the bar is there.
    void start(std::function<bool()> canClose);

    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    // Starts the auto-hide when the menu setting is off, the bar shows, no
    // hide is already pending and a game runs (the pointer leaving the bar).
    // cancelHide() is the pointer coming back.
    void hideWithDelay(bool menuSetting, bool gameRunning);
    void cancelHide();
    bool isHidePending() const;

    void teardown();

Q_SIGNALS:
    void menuBarObjChanged();
    void loaded();                      // the launcher raises "menuBarLoaded", then calls setUp()
    void loadFailed(const QString &error);
    void command(const QString &type);  // every bar command but "close"
    void closeRequested();
    void shownChanged(bool shown);

private:
    void onLoaded();
    void detachCommands();

    QPointer<MovieEngine> m_engine;
    QPointer<CasinoAppConfig> m_profile;
    QPointer<QQuickItem> m_group;
    MovieLoader *m_loader = nullptr;
    QPointer<QObject> m_bar;
    RepeatTimer *m_autoHide = nullptr;
    QList<EventDispatcher::ListenerId> m_commandListeners;
    QPointer<EventDispatcher> m_listenedOn;
    bool m_tried = false;
    bool m_setUp = false;
    bool m_started = false;
    bool m_shown = true;
};
