#pragma once

#include "platform/PageBridge.h"

#include <QHash>
#include <QList>

// A hosting page for tests. Every call the launcher makes is recorded (also
// on a bridge set unavailable, where the base class skips it: those are not
// recorded, since they never reach the page). Answers come from a script per
// function name: a fixed value or a function of the call's arguments.
// invokeCallback() runs a registered callback the way the page would.
//
//   ScriptedPageBridge page;
//   PageBridge::setCurrent(&page);            // or hand it over directly
//   page.answer("getCookieValue", [](const QVariantList &a) { return a.value(0) == "volume" ? "0.5" : QVariant(); });
//   ... QCOMPARE(page.callsTo("postGameEvent").size(), 1);
//   page.invokeCallback("exitFullscreen");
class ScriptedPageBridge : public PageBridge
{
    Q_OBJECT

public:
    struct Call
    {
        QString function;
        // The call's arguments, unpacked from the one array the page gets.
        QVariantList arguments;
        // False for a call made with no argument at all ("getClientInfo").
        bool packed = true;
    };

    using Answer = std::function<QVariant(const QVariantList &arguments)>;

    explicit ScriptedPageBridge(QObject *parent = nullptr);
    ~ScriptedPageBridge() override;

    bool available() const override { return m_available; }
    void setAvailable(bool available) { m_available = available; }

    void answer(const QString &function, const QVariant &value);
    void answer(const QString &function, Answer answer);

    const QList<Call> &calls() const { return m_calls; }
    QList<Call> callsTo(const QString &function) const;
    QStringList callNames() const;
    void clearCalls() { m_calls.clear(); }

    // Runs a registered callback as the page would; invalid when none.
    QVariant invokeCallback(const QString &name, const QVariantList &arguments = {});
    QStringList callbackNames() const { return m_callbackNames; }

Q_SIGNALS:
    void called(const QString &function, const QVariantList &arguments);

protected:
    QVariant invokePage(const QString &function, const QVariantList &arguments) override;
    void callbackAdded(const QString &name) override;

private:
    bool m_available = true;
    QHash<QString, Answer> m_answers;
    QList<Call> m_calls;
    QStringList m_callbackNames;
};
