#pragma once

#include "http/HttpClient.h"

#include <QObject>

// The lobby server's HTTP calls over one HttpClient, with a root URL for
// relative paths and persistent headers. Two process-wide instances exist,
// casinoService2() and casinoService3(), each with its own client, root and
// headers; they differ only in their launch call. Values put into paths and
// queries are percent-encoded, and the persistent headers (the lobby's
// Cookie) go only to the root URL's own origin.
class LobbyService : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Service2, Service3 };
    using Handler = Responder::Handler;

    static constexpr int HTTP_OK = HttpClient::HTTP_OK;
    static constexpr int HTTP_BAD_REQUEST = HttpClient::HTTP_BAD_REQUEST;
    static constexpr int HTTP_UNAUTHORIZED = HttpClient::HTTP_UNAUTHORIZED;
    static constexpr int HTTP_FORBIDDEN = HttpClient::HTTP_FORBIDDEN;
    static constexpr int HTTP_NOT_FOUND = HttpClient::HTTP_NOT_FOUND;
    static constexpr int HTTP_CONFLICT = HttpClient::HTTP_CONFLICT;

    explicit LobbyService(Kind kind, QObject *parent = nullptr);

    // The keep-alive instance (with the lobby's cookies) and the one of the
    // launch request and the exit URL.
    static LobbyService &casinoService2();
    static LobbyService &casinoService3();

    Kind kind() const { return m_kind; }
    QString rootUrl() const { return m_rootUrl; }
    void setRootUrl(const QString &url) { m_rootUrl = url; }
    const HttpHeaders &persistentHeaders() const { return m_persistentHeaders; }
    void setPersistentHeaders(const HttpHeaders &headers) { m_persistentHeaders = headers; }

    void login(const QString &username, const QString &password, const Handler &onResult);
    void logout(const Handler &onResult);
    void getGameGroups(const Handler &onResult);
    void getGames(const QString &groupId, const QString &currencyId, const Handler &onResult);
    void getJackpots(const QString &currency, const Handler &onResult);
    void getBalance(const Handler &onResult);
    void ping(const Handler &onResult);
    void initiateLaunchGame(const QString &game, const QString &currency, const Handler &onResult);
    // casinoService2's launch call; does nothing on the other kind.
    void continueLaunchGame(const QString &token, const QString &sign, const Handler &onResult);
    // casinoService3's launch call; does nothing on the other kind.
    void launchGameStep(const QString &token, const QString &sign, const Handler &onResult);

    void cancel() { m_client->cancel(); }

    // Sends GET or POST to url (resolved against rootUrl when relative);
    // any other method sends nothing and never calls onResult.
    void exec(const QString &url, const Handler &onResult = {}, const QString &method = HttpClient::METHOD_GET,
              const QVariant &data = {}, const HttpHeaders &headers = {});

    // The URL exec would request.
    QString resolve(const QString &url) const;

private:
    bool sameOriginAsRoot(const QString &url) const;

    Kind m_kind;
    HttpClient *m_client;
    QString m_rootUrl;
    HttpHeaders m_persistentHeaders;
};
