#pragma once

#include "platform/EventDispatcher.h"
#include "utils/SettingsDocument.h"

#include <QDomDocument>
#include <QUrl>
#include <QVariantMap>

class QNetworkReply;

namespace utils {

// The settings store: one XML document of named parameters,
// <config><params><param id="KEY">VALUE</param>...</params></config>, with
// typed reads that fall back to defaults, writes, and a load from a URL.
// Raises "complete" after a successful parse, "ioError" and
// "securityError" (ErrorEvent) after a failed load or parse. Entries are
// indexed once per document, so a read costs the same with ten entries or
// ten thousand. A document loaded from a URL is capped in size (the request
// ends once the body passes the cap) and parsed on the thread pool; its
// outcome is raised on this object's thread.
class Config : public EventDispatcher
{
    Q_OBJECT
    Q_PROPERTY(bool isLoaded READ isLoaded WRITE setIsLoaded)
    Q_PROPERTY(bool isError READ isError WRITE setIsError)
    Q_PROPERTY(QString defaultLocale READ defaultLocale WRITE setDefaultLocale)
    Q_PROPERTY(QString locale READ locale WRITE setLocale NOTIFY parametersChanged)

public:
    static inline const QString EN_LOCALE = QStringLiteral("en_US");
    static inline const QString RU_LOCALE = QStringLiteral("ru_RU");
    static inline const QString ES_LOCALE = QStringLiteral("es_ES");
    static inline const QString Complete = QStringLiteral("complete");

    explicit Config(const QString &defaultLocale = EN_LOCALE, QObject *parent = nullptr);
    ~Config() override;

    bool isLoaded() const { return m_isLoaded; }
    void setIsLoaded(bool loaded) { m_isLoaded = loaded; }
    bool isError() const { return m_isError; }
    void setIsError(bool error) { m_isError = error; }
    QString defaultLocale() const { return m_defaultLocale; }
    void setDefaultLocale(const QString &locale) { m_defaultLocale = locale; }
    QString locale() const { return asStr(QStringLiteral("locale"), EN_LOCALE); }
    void setLocale(const QString &locale) { setAsStr(QStringLiteral("locale"), locale); }

    const QDomDocument &configXml() const { return m_document.document(); }
    // What a document may be before it is parsed (SettingsLimits' defaults
    // unless a subclass sets its own).
    const SettingsLimits &limits() const { return m_limits; }

    // The first entry of that id with a non-empty text, trimmed; else def.
    Q_INVOKABLE QString parameter(const QString &id, const QString &defValue = QString()) const;
    Q_INVOKABLE bool paramExists(const QString &id) const;
    Q_INVOKABLE QString asStr(const QString &id, const QString &def = QString()) const { return parameter(id, def); }
    Q_INVOKABLE bool asBool(const QString &id, bool def = false) const;
    // Leading integer (sign, decimal or "0x" hex), 0 without digits,
    // wrapped into 32 bits.
    Q_INVOKABLE int asInt(const QString &id, int def = 0) const;
    // Leading decimal number; NaN without one.
    Q_INVOKABLE double asNum(const QString &id, double def = 0) const;

    // A null value is stored as the text "null".
    Q_INVOKABLE void setParameter(const QString &id, const QString &value);
    Q_INVOKABLE void setAsStr(const QString &id, const QString &value) { setParameter(id, value); }
    Q_INVOKABLE void setAsBool(const QString &id, bool value);
    Q_INVOKABLE void setAsInt(const QString &id, int value);
    Q_INVOKABLE void setAsNum(const QString &id, double value);

    // Every entry of the first params element; a repeated key keeps its first value.
    Q_INVOKABLE QVariantMap extractParams() const;

    // Replaces the document from url (with "t" against caches), later. A URL
    // that refusal() names a reason for fails inside load.
    Q_INVOKABLE void load(const QString &url);

    // The text readings, shared with the profile's typed keys.
    static int readInt(const QString &text);
    static double readNumber(const QString &text);

Q_SIGNALS:
    // The document or one of its entries changed.
    void parametersChanged();

protected:
    QList<QDomElement> paramsList() const { return m_document.paramsList(); }
    // Parses text as the new document now: "complete", or "ioError" keeping the old one.
    const QDomDocument &createConfigXml(const QString &text);
    // Takes a parse's outcome as createConfigXml does.
    void adoptParsed(const Checked<SettingsDocument> &parsed);
    void raiseError(const QString &type, const QString &text, int errorId);

    // The rules of a subclass's documents: their limits, and the step run on
    // each freshly parsed tree (on the parsing thread) before it is indexed.
    void setDocumentRules(const SettingsLimits &limits, SettingsDocument::Prepare prepare);
    SettingsDocument::Prepare prepare() const { return m_prepare; }
    // Why load() must not request url; "" when it may. Any URL by default.
    virtual QString refusal(const QUrl &url) const;
    // Whether a redirect of a load must stay within its first URL's origin.
    virtual bool keepsRedirectsInOrigin() const { return false; }

private:
    void onReplyFinished(QNetworkReply *reply);

    SettingsDocument m_document;
    SettingsLimits m_limits;
    SettingsDocument::Prepare m_prepare = nullptr;
    QString m_defaultLocale;
    bool m_isLoaded = false;
    bool m_isError = false;
};

} // namespace utils
