#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every message logged while it lives (or until stop()), at every level and
// in every category: lines() as "category: message", messages() as the bare
// texts. With Echo::On the messages still reach the handler that was
// installed before (the test's own output); Echo::Off keeps them quiet.
class LogCapture
{
public:
    enum class Echo { On, Off };

    explicit LogCapture(Echo echo = Echo::On)
        : m_echo(echo)
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { stop(); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Gives the log back to the handler installed before; what was caught stays readable.
    void stop()
    {
        if (s_current != this)
            return;
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    const QStringList &lines() const { return m_lines; }
    const QStringList &messages() const { return m_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (!s_current)
            return;
        s_current->m_lines << QString::fromLatin1(context.category ? context.category : "default")
                                  + QStringLiteral(": ") + message;
        s_current->m_messages << message;
        if (s_current->m_echo == Echo::On && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    static inline LogCapture *s_current = nullptr;
    Echo m_echo;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
    QStringList m_messages;
};
