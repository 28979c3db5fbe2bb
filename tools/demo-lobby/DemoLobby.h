#pragma once

#include <QObject>
#include <QProcess>
#include <QVariantMap>

class BiDirLocalConnection;

// Drives one quaylight through one launch over the desktop channel.
class DemoLobby : public QObject
{
    Q_OBJECT

public:
    explicit DemoLobby(const QVariantMap &params, QObject *parent = nullptr);

    void start(const QString &program, const QStringList &arguments, int closeAfterMs, int timeoutMs);
    // A run that must fail: it succeeds only when quaylight told us
    // "launcherClosed" and ended with a non-zero code.
    void setExpectFailure(bool expect) { m_expectFailure = expect; }

    // Called by the channel.
    Q_INVOKABLE void ready();
    Q_INVOKABLE void launcherClosed(const QVariantList &arguments);

Q_SIGNALS:
    void finished(int code);

private:
    static constexpr int LastMessageGraceMs = 3000;

    void onProcessFinished(int exitCode);
    // Judges the run once quaylight has ended and its last message was read.
    void settle();
    void finish(int code);

    QVariantMap m_params;
    BiDirLocalConnection *m_channel = nullptr;
    QProcess m_process;
    int m_closeAfterMs = 0;
    bool m_launched = false;
    bool m_closed = false;
    bool m_expectFailure = false;
    bool m_ended = false;
    int m_exitCode = 0;
    bool m_done = false;
};
