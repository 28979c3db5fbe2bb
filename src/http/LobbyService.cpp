#include "LobbyService.h"

#include "utils/FoundationLogging.h"
#include "utils/PathUtils.h"
#include "utils/UrlValue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

namespace {
LobbyService &instanceOf(QPointer<LobbyService> &slot, LobbyService::Kind kind)
{
    // Owned by the application, so that its requests end before the loop does.
    if (!slot)
        slot = new LobbyService(kind, QCoreApplication::instance());
    return *slot;
}

QString enc(const QString &value)
{
    return UrlValue::encode(value);
}
} // namespace

LobbyService::LobbyService(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_client(new HttpClient(this))
{
}

LobbyService &LobbyService::casinoService2()
{
    static QPointer<LobbyService> instance;
    return instanceOf(instance, Kind::Service2);
}

LobbyService &LobbyService::casinoService3()
{
    static QPointer<LobbyService> instance;
    return instanceOf(instance, Kind::Service3);
}

void LobbyService::login(const QString &username, const QString &password, const Handler &onResult)
{
    exec(QStringLiteral("/lobby/login"), onResult, HttpClient::METHOD_POST,
         QVariantMap{{QStringLiteral("username"), username}, {QStringLiteral("password"), password}});
}

void LobbyService::logout(const Handler &onResult)
{
    exec(QStringLiteral("/lobby/logout"), onResult, HttpClient::METHOD_POST);
}

void LobbyService::getGameGroups(const Handler &onResult)
{
    exec(QStringLiteral("/lobby/groups"), onResult);
}

void LobbyService::getGames(const QString &groupId, const QString &currencyId, const Handler &onResult)
{
    const QString path = currencyId.isEmpty()
                             ? QStringLiteral("/lobby/groups/%1").arg(enc(groupId))
                             : QStringLiteral("/lobby/groups/%1?currency=%2").arg(enc(groupId), enc(currencyId));
    exec(path, onResult);
}

void LobbyService::getJackpots(const QString &currency, const Handler &onResult)
{
    exec(QStringLiteral("/lobby/jackpots?currency=") + enc(currency), onResult);
}

void LobbyService::getBalance(const Handler &onResult)
{
    exec(QStringLiteral("/lobby/balance"), onResult);
}

void LobbyService::ping(const Handler &onResult)
{
    exec(QStringLiteral("/lobby/ping"), onResult);
}

void LobbyService::initiateLaunchGame(const QString &game, const QString &currency, const Handler &onResult)
{
    exec(QStringLiteral("/lobby/launch/%1?currency=%2").arg(enc(game), enc(currency)), onResult);
}

void LobbyService::continueLaunchGame(const QString &token, const QString &sign, const Handler &onResult)
{
    if (m_kind != Kind::Service2)
        return;
    exec(QStringLiteral("/marvane/sessions/launch?token=%1&sign=%2").arg(enc(token), enc(sign)), onResult);
}

void LobbyService::launchGameStep(const QString &token, const QString &sign, const Handler &onResult)
{
    if (m_kind != Kind::Service3)
        return;
    exec(QStringLiteral("/core-webapp/websocket/launch?token=%1&sign=%2").arg(enc(token), enc(sign)), onResult);
}

QString LobbyService::resolve(const QString &url) const
{
    if (!PathUtils::isRelativeUrl(url) || !PathUtils::isRemoteUrl(m_rootUrl))
        return url;
    QString path = url.startsWith(QLatin1String("./")) ? url.mid(2) : url;
    const int authority = m_rootUrl.indexOf(QLatin1String("//")) + 2;
    const int firstSlash = m_rootUrl.indexOf(QLatin1Char('/'), authority);
    if (path.startsWith(QLatin1Char('/')))
        return (firstSlash < 0 ? m_rootUrl : m_rootUrl.left(firstSlash)) + path;
    if (firstSlash < 0)
        return m_rootUrl + QLatin1Char('/') + path;
    return m_rootUrl.left(m_rootUrl.lastIndexOf(QLatin1Char('/')) + 1) + path;
}

bool LobbyService::sameOriginAsRoot(const QString &url) const
{
    const QUrl target(url);
    const QUrl root(m_rootUrl);
    if (!target.isValid() || !root.isValid() || target.host().isEmpty())
        return false;
    const auto port = [](const QUrl &u) { return u.port(u.scheme() == QLatin1String("https") ? 443 : 80); };
    return target.scheme() == root.scheme() && target.host().compare(root.host(), Qt::CaseInsensitive) == 0
           && port(target) == port(root);
}

void LobbyService::exec(const QString &url, const Handler &onResult, const QString &method, const QVariant &data,
                        const HttpHeaders &headers)
{
    if (method != HttpClient::METHOD_GET && method != HttpClient::METHOD_POST) {
        qCWarning(lcFoundation) << "lobby call with unsupported method" << method << "not sent";
        return;
    }
    const QString target = resolve(url);
    HttpHeaders all = headers;
    if (!m_persistentHeaders.isEmpty()) {
        // The lobby's cookies belong to the lobby: never to another host.
        if (sameOriginAsRoot(target)) {
            // Header names are case-insensitive: the persistent "Cookie" also replaces a caller's "cookie".
            for (auto it = m_persistentHeaders.cbegin(); it != m_persistentHeaders.cend(); ++it) {
                const QString name = it.key();
                all.removeIf([&name](const auto &entry) { return entry.key().compare(name, Qt::CaseInsensitive) == 0; });
                all.insert(it.key(), it.value());
            }
        }
    }
    QList<Handler> handlers;
    if (onResult)
        handlers.append(onResult);
    if (method == HttpClient::METHOD_POST)
        m_client->post(target, handlers, all, data);
    else
        m_client->get(target, handlers, all, data);
}
