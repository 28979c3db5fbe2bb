#pragma once

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

class QUrl;

// While it lives, every log line of the process (Qt's own messages too) has
// the given texts replaced: for calls into the platform that print what they
// were handed, such as opening a URL whose query carries cookies. Scopes nest.
class ScopedLogRedaction
{
public:
    ScopedLogRedaction(const QStringList &secrets, const QString &replacement);
    // Every written form of url and of its query, replaced by the URL without its query.
    explicit ScopedLogRedaction(const QUrl &url);
    ~ScopedLogRedaction();

    ScopedLogRedaction(const ScopedLogRedaction &) = delete;
    ScopedLogRedaction &operator=(const ScopedLogRedaction &) = delete;

    // The text with every secret of the live scopes replaced.
    static QString redact(const QString &text);

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_secrets;
    QString m_replacement;
    QtMessageHandler m_previous = nullptr;
    ScopedLogRedaction *m_outer = nullptr;
};
