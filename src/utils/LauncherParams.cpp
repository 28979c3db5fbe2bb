/*
 * Keeps launch parameters in a key-sorted map and reports changes through changed(key). JSON input
 * passes from mergeJson into setValue, so it signals just as direct writes do; toJson goes the
 * other way through plainValue. The loader kind and the settings store sit outside the map, so
 * setting them emits nothing.
 */
#include "LauncherParams.h"

#include "config/Config.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

LauncherParams::LauncherParams(QObject *parent)
    : QObject(parent)
{
}

LauncherParams::LauncherParams(const QVariantMap &values, QObject *parent)
    : QObject(parent)
    , m_values(values)
{
}

QVariant LauncherParams::value(const QString &key, const QVariant &fallback) const
{
    const auto it = m_values.constFind(key);
    return it == m_values.cend() ? fallback : it.value();
}

void LauncherParams::setValue(const QString &key, const QVariant &value)
{
    // The type is compared as well because QVariant equality converts between number types:
    // replacing int 1 with double 1.0 must still be stored and signalled, though the two compare
    // equal.
    const auto it = m_values.constFind(key);
    if (it != m_values.cend() && it.value() == value && it.value().typeId() == value.typeId())
        return;
    m_values.insert(key, value);
    Q_EMIT changed(key);
}

Config *LauncherParams::gameConfStorage() const
{
    // The member is a QPointer, so this reads null once the store has been destroyed.
    return static_cast<Config *>(m_gameConfStorage.data());
}

void LauncherParams::setGameConfStorage(Config *storage)
{
    m_gameConfStorage = storage;
}

bool LauncherParams::contains(const QString &key) const
{
    return m_values.contains(key);
}

void LauncherParams::remove(const QString &key)
{
    if (m_values.remove(key) > 0)
        Q_EMIT changed(key);
}

QStringList LauncherParams::keys() const
{
    return m_values.keys();
}

// Clears keep for a QObject pointer so that the caller drops the whole key; a map that loses all
// its entries stays as an empty map.
static QVariant plainValue(const QVariant &value, bool *keep)
{
    *keep = true;
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        *keep = false;
        return {};
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap out;
        const QVariantMap in = value.toMap();
        for (auto it = in.cbegin(); it != in.cend(); ++it) {
            bool k = false;
            QVariant v = plainValue(it.value(), &k);
            if (k)
                out.insert(it.key(), v);
        }
        return out;
    }
    return value;
}

QByteArray LauncherParams::toJson() const
{
    bool keep = false;
    const QVariant plain = plainValue(QVariant(m_values), &keep);
    return QJsonDocument(QJsonObject::fromVariantMap(plain.toMap())).toJson(QJsonDocument::Compact);
}

bool LauncherParams::mergeJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                ? parseError.errorString()
                : QStringLiteral("launch parameters are not a JSON object");
        return false;
    }
    // Reached only after the whole text has parsed, so bad input changes nothing. Keys missing
    // from the JSON keep their values, and a nested map replaces the old one whole. Signals go out
    // key by key, so a listener may see a half-finished merge.
    const QVariantMap values = doc.object().toVariantMap();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setValue(it.key(), it.value());
    return true;
}

LauncherParams *LauncherParams::fromJson(const QByteArray &json, QString *error, QObject *parent)
{
    auto *params = new LauncherParams(parent);
    if (!params->mergeJson(json, error)) {
        delete params;
        return nullptr;
    }
    return params;
}
