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

    // Called by the channel.
    Q_INVOKABLE void ready();
    Q_INVOKABLE void launcherClosed(const QVariantList &arguments);

Q_SIGNALS:
    void finished(int code);

private:
    void onProcessFinished(int exitCode);
    void finish(int code);

    QVariantMap m_params;
    BiDirLocalConnection *m_channel = nullptr;
    QProcess m_process;
    int m_closeAfterMs = 0;
    bool m_launched = false;
    bool m_closed = false;
    bool m_done = false;
};
