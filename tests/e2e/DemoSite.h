#pragma once

#include "DemoFileServer.h"
#include "DemoGameServer.h"

#include <QJsonDocument>
#include <QUrl>
#include <QVariantMap>

// The demo server as scripts/demo runs it, on loopback: the site and the
// game server on one port.
struct DemoSite
{
    explicit DemoSite(const DemoGameServer::Options &options = quiet())
        : files(QStringLiteral(QL_DEMO_SITE)), game(options), options(options)
    {
        files.listen(QHostAddress::LocalHost, 0);
        game.setSharedEndpoint(QStringLiteral("ws://127.0.0.1:%1/game").arg(files.port()));
        files.setUpgradeHandler([this](QTcpSocket *socket) { game.takeConnection(socket); });
    }
    // Without timed jackpot pushes: nothing from outside changes the screen.
    static DemoGameServer::Options quiet()
    {
        DemoGameServer::Options o;
        o.jackpotPushMs = 0;
        return o;
    }
    // A link that starts the demo game against this site, as a lobby hands it over.
    QString link() const
    {
        const QVariantMap params{
            {QStringLiteral("launchUrl"), game.endpoint() + QStringLiteral("?token=%1&sign=%2").arg(options.session, options.sign)},
            {QStringLiteral("type"), QStringLiteral("SYLVARA")},
            {QStringLiteral("content"), QStringLiteral("demo_orchard")}};
        const QByteArray json = QJsonDocument::fromVariant(params).toJson(QJsonDocument::Compact);
        return QStringLiteral("dsklm2://launch?params=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(json)));
    }

    DemoFileServer files;
    DemoGameServer game;
    DemoGameServer::Options options;
};
