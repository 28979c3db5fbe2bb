#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Resource texts in named bundles under a locale chain. A bundle for a
// locale is a UTF-8 properties file, found by default in the Qt resources
// at ":/locale/<locale>/<bundle>.properties": "key=value" lines, "#" or "!"
// comments, "\n", "\t", "\\" and "\uXXXX" escapes. Lookup walks the chain
// in order and takes the first non-empty text.
class ResourceManager
{
public:
    explicit ResourceManager(const QStringList &localeChain = {QStringLiteral("en_US")});

    QStringList localeChain() const { return m_chain; }
    void setLocaleChain(const QStringList &chain) { m_chain = chain; }
    // The folder bundles are read from (":/locale" unless changed).
    void setSearchRoot(const QString &root);

    // The text, or "" when no locale of the chain has a non-empty one.
    QString getString(const QString &bundle, const QString &key) const;
    // Adds texts in code (tests, built-in fallbacks); they win over files.
    void addTexts(const QString &locale, const QString &bundle, const QHash<QString, QString> &texts);

    static QHash<QString, QString> parseProperties(const QByteArray &bytes);

private:
    const QHash<QString, QString> &bundleFor(const QString &locale, const QString &bundle) const;

    QStringList m_chain;
    QString m_root = QStringLiteral(":/locale");
    mutable QHash<QString, QHash<QString, QString>> m_loaded; // "locale/bundle" -> texts
};

namespace utils {
// The bundle's text for key under the current locale chain, or key itself
// when there is no manager or the text is absent or empty.
QString getResStr(const ResourceManager *resources, const QString &bundle, const QString &key);
} // namespace utils
