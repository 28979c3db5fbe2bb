// demo-lobby: the desktop lobby of the demo. It is the master side of the
// local channel: it starts quaylight, waits for "ready", sends "launchGame"
// with the demo game's parameters, and waits for "launcherClosed".
//
//   demo-lobby --quaylight <path> --endpoint ws://127.0.0.1:PORT/ws
//              [--session s] [--sign x] [--content games/demo] [--params file.json]
//              [--close-after-ms N] [--timeout-ms N] [--expect-failure]
//              [-- quaylight arguments...]
//
// Exit code: 0 once quaylight said "launcherClosed" and ended (with
// --expect-failure: and ended with a non-zero code, as a failed session
// does), 1 when it ended otherwise, 2 for bad options, 3 when --timeout-ms
// ran out.

#include "DemoLobby.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("demo-lobby"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Quaylight demo's desktop lobby."));
    parser.addHelpOption();
    const QCommandLineOption quaylight(QStringLiteral("quaylight"), QStringLiteral("The quaylight program."), QStringLiteral("path"));
    const QCommandLineOption endpoint(QStringLiteral("endpoint"), QStringLiteral("The game server's WebSocket endpoint."), QStringLiteral("url"));
    const QCommandLineOption session(QStringLiteral("session"), QStringLiteral("Session id."), QStringLiteral("text"), QStringLiteral("demo-session"));
    const QCommandLineOption sign(QStringLiteral("sign"), QStringLiteral("Session signature."), QStringLiteral("text"), QStringLiteral("demo-sign"));
    const QCommandLineOption content(QStringLiteral("content"), QStringLiteral("The game's path."), QStringLiteral("path"), QStringLiteral("games/demo"));
    const QCommandLineOption paramsFile(QStringLiteral("params"), QStringLiteral("A JSON object merged over the built parameters."), QStringLiteral("file"));
    const QCommandLineOption closeAfter(QStringLiteral("close-after-ms"), QStringLiteral("Send \"closeGame\" this long after the launch."), QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption timeout(QStringLiteral("timeout-ms"), QStringLiteral("Give up after this long (0: never)."), QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption expectFailure(QStringLiteral("expect-failure"),
                                           QStringLiteral("Succeed only when quaylight ends with a non-zero code."));
    parser.addOptions({quaylight, endpoint, session, sign, content, paramsFile, closeAfter, timeout, expectFailure});
    parser.addPositionalArgument(QStringLiteral("arguments"), QStringLiteral("Passed on to quaylight."));
    parser.process(app);

    if (!parser.isSet(quaylight) || (!parser.isSet(endpoint) && !parser.isSet(paramsFile))) {
        std::fputs("demo-lobby: --quaylight and --endpoint (or --params) are required\n", stderr);
        return 2;
    }
    QVariantMap params{
        {QStringLiteral("type"), QStringLiteral("SYLVARA")},
        {QStringLiteral("endpointUri"), parser.value(endpoint)},
        {QStringLiteral("sessionId"), parser.value(session)},
        {QStringLiteral("sign"), parser.value(sign)},
        {QStringLiteral("content"), parser.value(content)},
        {QStringLiteral("profile"), QStringLiteral("conf.xml")},
        {QStringLiteral("airAppConfig"),
         QVariantMap{{QStringLiteral("locale"), QStringLiteral("en_US")},
                     {QStringLiteral("defaultLocale"), QStringLiteral("en_US")},
                     {QStringLiteral("stayActive"), true},
                     {QStringLiteral("isSlotMachine"), false},
                     {QStringLiteral("useCache"), true}}},
    };
    if (parser.isSet(paramsFile)) {
        QFile file(parser.value(paramsFile));
        const QJsonDocument doc = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.read(1 << 20)) : QJsonDocument();
        if (!doc.isObject()) {
            std::fputs("demo-lobby: --params must name a file holding a JSON object\n", stderr);
            return 2;
        }
        const QVariantMap extra = doc.toVariant().toMap();
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            params.insert(it.key(), it.value());
    }

    DemoLobby lobby(params);
    lobby.setExpectFailure(parser.isSet(expectFailure));
    QObject::connect(&lobby, &DemoLobby::finished, &app, [](int code) { QCoreApplication::exit(code); });
    lobby.start(parser.value(quaylight), parser.positionalArguments(), parser.value(closeAfter).toInt(),
                parser.value(timeout).toInt());
    return app.exec();
}
