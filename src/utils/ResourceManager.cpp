/*
 * Finds texts by locale, bundle and key, reading a bundle's file on first use and keeping the
 * result in a cache keyed "locale/bundle". getString walks the chain through bundleFor, which
 * fills the cache with what parseProperties returns; addTexts writes into the same cache. Look-ups
 * are const yet change that cache, so calls from several threads need a lock outside the class.
 * Set the search root before adding texts, because a new root empties the cache, added texts
 * included.
 */
#include "ResourceManager.h"

#include "utils/FoundationLogging.h"

#include <QFile>

ResourceManager::ResourceManager(const QStringList &localeChain)
    : m_chain(localeChain)
{
}

void ResourceManager::setSearchRoot(const QString &root)
{
    m_root = root;
    m_loaded.clear();
}

QString ResourceManager::getString(const QString &bundle, const QString &key) const
{
    for (const QString &locale : m_chain) {
        const QString text = bundleFor(locale, bundle).value(key);
        if (!text.isEmpty())
            return text;
    }
    return QString(QLatin1String(""));
}

void ResourceManager::addTexts(const QString &locale, const QString &bundle, const QHash<QString, QString> &texts)
{
    const QString id = locale + QLatin1Char('/') + bundle;
    // Without this load, m_loaded[id] below would make an entry that bundleFor takes for a loaded
    // bundle, and the file's other texts would stay unread.
    if (!m_loaded.contains(id))
        bundleFor(locale, bundle); // the file's texts first, so that these win
    QHash<QString, QString> &target = m_loaded[id];
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        target.insert(it.key(), it.value());
}

const QHash<QString, QString> &ResourceManager::bundleFor(const QString &locale, const QString &bundle) const
{
    const QString id = locale + QLatin1Char('/') + bundle;
    auto it = m_loaded.find(id);
    if (it != m_loaded.end())
        return *it;
    QHash<QString, QString> texts;
    QFile file(m_root + QLatin1Char('/') + id + QStringLiteral(".properties"));
    if (file.open(QIODevice::ReadOnly))
        texts = parseProperties(file.readAll());
    else
        qCDebug(lcFoundation) << "no resource bundle" << id;
    // A missing file is cached as an empty bundle, so it is not looked for again until the root
    // changes. The returned reference holds only until m_loaded next changes.
    return *m_loaded.insert(id, texts);
}

QHash<QString, QString> ResourceManager::parseProperties(const QByteArray &bytes)
{
    QHash<QString, QString> texts;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('!')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // "a=b=c" splits at the first "=" into "a" and "b=c"; a line with no "=" or nothing before
        // it is skipped.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Trimmed before unescaping, so an escaped "\t" at either end stays in the value.
        const QString raw = line.mid(eq + 1).trimmed();
        QString value;
        value.reserve(raw.size());
        for (int i = 0; i < raw.size(); ++i) {
            const QChar c = raw.at(i);
            if (c != QLatin1Char('\\') || i + 1 >= raw.size()) {
                value += c;
                continue;
            }
            const QChar e = raw.at(++i);
            if (e == QLatin1Char('n')) {
                value += QLatin1Char('\n');
            } else if (e == QLatin1Char('t')) {
                value += QLatin1Char('\t');
            } else if (e == QLatin1Char('u') && i + 4 < raw.size()) {
                bool ok = false;
                const ushort code = raw.mid(i + 1, 4).toUShort(&ok, 16);
                if (ok) {
                    value += QChar(code);
                    i += 4;
                } else {
                    value += e;
                }
            } else {
                value += e;
            }
        }
        // The first of duplicate keys wins.
        if (!texts.contains(key))
            texts.insert(key, value);
    }
    return texts;
}

namespace utils {
QString getResStr(const ResourceManager *resources, const QString &bundle, const QString &key)
{
    if (!resources)
        return key;
    const QString text = resources->getString(bundle, key);
    return text.isEmpty() ? key : text;
}
} // namespace utils
