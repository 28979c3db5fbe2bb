#pragma once

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// The script bridge to a hosting web page. Page functions are called by name
// (or, for small helpers the launcher hands over, by their source text); the
// page invokes the callbacks the launcher registered by name. Every call is
// made only when available() is true; on a bridge that is not available a
// call does nothing and returns an invalid QVariant ("no result").
class PageBridge : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<QVariant(const QVariantList &arguments)>;

    // The profile lookup handed to the page as source text: called like any
    // page function with the array [name], it returns the value (undecoded)
    // of the first pair of the page's query with that name, else "".
    static inline const QString GetUrlParameterSource = QStringLiteral(
        "function getUrlParameter(args) {"
        " var name = args[0];"
        " var pairs = window.location.search.substring(1).split('&');"
        " for (var i = 0; i < pairs.length; i++) {"
        "  var pair = pairs[i].split('=');"
        "  if (pair[0] == name) return pair.length > 1 ? pair[1] : '';"
        " }"
        " return '';"
        "}");

    using QObject::QObject;
    ~PageBridge() override;

    virtual bool available() const = 0;

    // Calls a page function with exactly one argument: the array of the
    // call's arguments, which the page unpacks.
    QVariant call(const QString &function, const QVariantList &arguments = {});
    // Calls a page function with no argument at all ("getClientInfo").
    QVariant callWithoutArgument(const QString &function);

    // Registers a callback the page may invoke by name; a later one of the
    // same name replaces the earlier.
    void addCallback(const QString &name, Callback callback);
    // The same for a script function; its engine converts the arguments.
    Q_INVOKABLE void addCallback(const QString &name, const QJSValue &function);
    bool hasCallback(const QString &name) const { return m_callbacks.contains(name); }

    // The bridge of this process: a NullPageBridge unless one was installed.
    static PageBridge &current();
    // Installs a bridge (nullptr restores the null one); not owned.
    static void setCurrent(PageBridge *bridge);

protected:
    // function is a page function's name or a script function's source text;
    // arguments are passed to it as they are. Only called when available.
    virtual QVariant invokePage(const QString &function, const QVariantList &arguments) = 0;
    // Runs a registered callback as the page would; invalid when unknown.
    QVariant runCallback(const QString &name, const QVariantList &arguments);
    // Lets a bridge forward registrations to its page.
    virtual void callbackAdded(const QString &name) { Q_UNUSED(name); }

private:
    QHash<QString, Callback> m_callbacks;
};

// The native app's bridge: there is no page.
class NullPageBridge final : public PageBridge
{
    Q_OBJECT

public:
    using PageBridge::PageBridge;
    bool available() const override { return false; }

protected:
    QVariant invokePage(const QString &, const QVariantList &) override { return {}; }
};
