// demo-launch: hosts a Launcher in a window, as the application will.
//
//   demo-launch --server http://127.0.0.1:8480/ [--endpoint ws://127.0.0.1:8480/game]
//               [--session s] [--sign x] [--content demo_orchard] [--params launch.json]
//               [--headless --rounds 3 --screenshots <folder>] [--timeout 120]
//
// Launch values come from --params (a JSON object) with the options on top.
// The process exits with the unload's exit code; headless, it plays the
// rounds, saves screenshots, closes the game and exits 0 only if every
// round completed.

#include "DemoDriver.h"
#include "DemoHost.h"

#include "lobby/launcher/Launcher.h"
#include "platform/gui/GuiDisplayFacts.h"
#include "utils/LauncherParams.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <cstdio>

// The category is defined in DemoDriver.cpp, so both files log under one name and one filter rule
// covers them.
Q_DECLARE_LOGGING_CATEGORY(lcDemoLaunch)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("demo-launch"));
    // Debug lines only when asked for (--verbose, or QT_LOGGING_RULES).
    QLoggingCategory::setFilterRules(app.arguments().contains(QStringLiteral("--verbose"))
                                         ? QStringLiteral("quaylight.*.debug=true")
                                         : QStringLiteral("*.debug=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Hosts a Quaylight launcher in a window."));
    parser.addHelpOption();
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("The game server's web root."), QStringLiteral("url"));
    const QCommandLineOption endpoint(QStringLiteral("endpoint"), QStringLiteral("The game server's WebSocket endpoint (default: <server>game as ws://)."), QStringLiteral("url"));
    const QCommandLineOption session(QStringLiteral("session"), QStringLiteral("Session id."), QStringLiteral("text"), QStringLiteral("demo-session"));
    const QCommandLineOption sign(QStringLiteral("sign"), QStringLiteral("Signature of the session."), QStringLiteral("text"), QStringLiteral("demo-sign"));
    const QCommandLineOption content(QStringLiteral("content"), QStringLiteral("Game path."), QStringLiteral("path"), QStringLiteral("demo_orchard"));
    const QCommandLineOption params(QStringLiteral("params"), QStringLiteral("Launch values as a JSON file."), QStringLiteral("file"));
    const QCommandLineOption headless(QStringLiteral("headless"), QStringLiteral("Play rounds by itself and close."));
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Rounds to play headless."), QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption shots(QStringLiteral("screenshots"), QStringLiteral("Folder for the headless screenshots."), QStringLiteral("folder"), QStringLiteral("demo-screenshots"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Seconds before a headless run gives up."), QStringLiteral("s"), QStringLiteral("120"));
    // The flag itself is read from the raw arguments above, before parsing. It is still declared
    // here because process() ends the program on an option it does not know.
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Log debug lines too."));
    parser.addOptions({server, endpoint, session, sign, content, params, headless, rounds, shots, timeout, verbose});
    parser.process(app);

    // The file is merged first, so that fillLaunchValues can later put the command line's values
    // on top of it.
    auto *launchValues = new LauncherParams(&app);
    if (parser.isSet(params)) {
        QFile file(parser.value(params));
        QString error;
        if (!file.open(QIODevice::ReadOnly) || !launchValues->mergeJson(file.readAll(), &error)) {
            std::fprintf(stderr, "demo-launch: cannot read the launch values: %s\n", qPrintable(error));
            return 2;
        }
    }
    // The option wins over the file's serverUrl; with neither, there is nothing to connect to and
    // the exit code is 2.
    QString root = parser.value(server);
    if (root.isEmpty())
        root = launchValues->value(QStringLiteral("serverUrl")).toString();
    if (root.isEmpty()) {
        std::fputs("demo-launch: --server <url> is required\n", stderr);
        return 2;
    }
    // The slash has to be there before the endpoint is derived below, as "game" is appended
    // directly to the root.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QString ws = parser.value(endpoint);
    // Works on a copy, since replace() changes its string in place and root is still needed. An
    // http root gives a ws endpoint, and https gives wss because its final s is left standing.
    if (ws.isEmpty())
        ws = QString(root).replace(QStringLiteral("http"), QStringLiteral("ws")) + QStringLiteral("game");
    // Set before the host creates its launcher, and declared before the host so that it is
    // destroyed after it.
    GuiDisplayFacts display;
    DisplayFacts::setCurrent(&display);
    DemoHost::fillLaunchValues(launchValues, root, ws, parser.value(session), parser.value(sign), parser.value(content));
    DemoHost host;
    Launcher *launcher = host.launcher();

    // Stays 1 if the loop ends without an unload, for example when the user closes the window.
    int exitCode = 1;
    // Without --headless there are no rounds to wait for, so this starts true and the final check
    // passes straight through to exitCode.
    bool roundsDone = !parser.isSet(headless);
    QObject::connect(&host, &DemoHost::unloaded, &app, [&exitCode](int code) {
        exitCode = code;
        qCInfo(lcDemoLaunch) << "Game unloaded with exit code" << exitCode;
        // Leave the unload's own dispatch before the window goes.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    });
    // Only logs. The event loop keeps running until something else ends it, such as an unload or
    // the headless timeout.
    QObject::connect(&host, &DemoHost::loadFailed, &app, [] { qCWarning(lcDemoLaunch) << "The game failed to load"; });

    if (parser.isSet(headless)) {
        auto *driver = new DemoDriver(&host, parser.value(rounds).toInt(), parser.value(shots), &app);
        // The result is stored before the game is closed, because closing leads to the unload that
        // quits the loop. The driver does not quit by itself.
        QObject::connect(driver, &DemoDriver::done, launcher, [&roundsDone, launcher](bool ok) {
            roundsDone = ok;
            launcher->closeGame();
        });
        // The clock starts before the launch, so loading time counts against the limit: 120 gives
        // 120000 ms from here. The code 3 comes back from exec() below.
        QTimer::singleShot(parser.value(timeout).toInt() * 1000, &app, [] {
            qCWarning(lcDemoLaunch) << "Gave up waiting for the rounds";
            QCoreApplication::exit(3);
        });
        std::printf("screenshots: %s\n", qPrintable(QDir(parser.value(shots)).absolutePath()));
        // Output to a pipe is buffered; flushing lets a calling script see the folder while the
        // rounds are still running.
        std::fflush(stdout);
    }
    // Started only after all handlers are connected, so no unload or load failure can be missed.
    host.start(launchValues);
    const int loopCode = app.exec();
    // A nonzero loop code, such as the timeout's 3, outranks everything else. After a normal quit,
    // a failed or unfinished headless run gives 4 whatever the unload reported; otherwise the
    // unload's code is passed on, so 0 needs both completed rounds and an unload with 0.
    if (loopCode != 0)
        return loopCode;
    return roundsDone ? exitCode : 4;
}
