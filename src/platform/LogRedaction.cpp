/*
 * Puts a message handler in front of the current one while a scope lives and replaces the secrets
 * in each message. Live scopes form a chain from innermost through m_outer; redact() walks all of
 * it, inner scopes first. The destructor restores both the handler and the chain, so scopes must
 * end in the reverse order of their creation.
 */
#include "LogRedaction.h"

#include "LoggableUrl.h"

#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {
ScopedLogRedaction *innermost = nullptr;

QStringList writtenForms(const QUrl &url)
{
    QStringList forms{url.toString(), QString::fromUtf8(url.toEncoded()), url.toDisplayString(),
                      QUrl::fromPercentEncoding(url.toEncoded()), url.query(QUrl::FullyEncoded), url.query(QUrl::FullyDecoded),
                      url.query(QUrl::PrettyDecoded)};
    forms.removeAll(QString());
    forms.removeDuplicates();
    // Longest first, so that a whole URL goes before the query inside it.
    std::sort(forms.begin(), forms.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return forms;
}
} // namespace

ScopedLogRedaction::ScopedLogRedaction(const QStringList &secrets, const QString &replacement)
    : m_secrets(secrets)
    , m_replacement(replacement)
    , m_outer(innermost)
{
    // An empty search text matches at every position, so replace() would put the replacement
    // between all characters.
    m_secrets.removeAll(QString());
    innermost = this;
    m_previous = qInstallMessageHandler(&ScopedLogRedaction::handler);
}

ScopedLogRedaction::ScopedLogRedaction(const QUrl &url)
    : ScopedLogRedaction(writtenForms(url), loggableUrl(url))
{
}

ScopedLogRedaction::~ScopedLogRedaction()
{
    qInstallMessageHandler(m_previous);
    innermost = m_outer;
}

QString ScopedLogRedaction::redact(const QString &text)
{
    QString out = text;
    for (const ScopedLogRedaction *scope = innermost; scope; scope = scope->m_outer) {
        for (const QString &secret : scope->m_secrets)
            out.replace(secret, scope->m_replacement);
    }
    return out;
}

void ScopedLogRedaction::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The outermost scope holds the handler that was there before any of them.
    const ScopedLogRedaction *outermost = innermost;
    // An inner scope's m_previous is this very handler, so passing the message there would recurse
    // without end.
    while (outermost && outermost->m_outer)
        outermost = outermost->m_outer;
    const QString text = redact(message);
    if (outermost && outermost->m_previous)
        outermost->m_previous(type, context, text);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}
