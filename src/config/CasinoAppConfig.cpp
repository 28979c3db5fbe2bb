#include "CasinoAppConfig.h"

#include "utils/Helpers.h"

#include <QJsonDocument>
#include <QPointer>

namespace {
QPointer<CasinoAppConfig> g_instance;

QStringList valueSetOf(const char *name)
{
    const QString key = QLatin1String(name);
    if (key == QLatin1String("controlPanelStyle"))
        return {CasinoAppConfig::PANEL_GC_STYLE, CasinoAppConfig::PANEL_E_STYLE, CasinoAppConfig::PANEL_EX_STYLE};
    if (key == QLatin1String("barState"))
        return {CasinoAppConfig::BAR_ON, CasinoAppConfig::BAR_ON_IF_JACKPOT, CasinoAppConfig::BAR_OFF};
    return {};
}
} // namespace

CasinoAppConfig::CasinoAppConfig(const QString &url, QObject *parent)
    : utils::Config(EN_LOCALE, parent)
{
    setDocumentRules(Limits, nullptr);
    if (!url.isEmpty())
        load(url);
}

Checked<utils::SettingsDocument> CasinoAppConfig::parseProfile(const QByteArray &bytes)
{
    return utils::SettingsDocument::parse(bytes, Limits);
}

QString CasinoAppConfig::refusal(const QUrl &url) const
{
    // The profile names the code the launcher runs: a local file or any
    // other scheme is never read as one.
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return QStringLiteral("A profile is loaded over http(s) only");
    return {};
}

const QList<ProfileKey> &CasinoAppConfig::keys()
{
    static const QList<ProfileKey> table = [] {
        QList<ProfileKey> list;
#define QL_PROFILE_ROW(name, kind, def) \
    list.append(ProfileKey{QStringLiteral(#name), ProfileKey::kind, QStringLiteral(def), valueSetOf(#name)});
        QL_PROFILE_KEYS(QL_PROFILE_ROW)
#undef QL_PROFILE_ROW
        return list;
    }();
    return table;
}

const ProfileKey *CasinoAppConfig::key(const QString &name)
{
    for (const ProfileKey &k : keys()) {
        if (k.name == name)
            return &k;
    }
    return nullptr;
}

QVariant CasinoAppConfig::value(const QString &name) const
{
    const ProfileKey *k = key(name);
    return k ? readKey(*k) : QVariant();
}

QVariant CasinoAppConfig::readKey(const ProfileKey &key) const
{
    switch (key.kind) {
    case ProfileKey::Text:
    case ProfileKey::Settable:
        return parameter(key.name, key.defaultText);
    case ProfileKey::Lower:
        return parameter(key.name, key.defaultText).toLower();
    case ProfileKey::Choice: {
        const QString text = parameter(key.name, key.defaultText);
        return key.valueSet.contains(text) ? text : key.defaultText;
    }
    case ProfileKey::Bool:
        return utils::parseBool(parameter(key.name, key.defaultText));
    case ProfileKey::Int:
        return readInt(parameter(key.name, key.defaultText));
    case ProfileKey::Unsigned:
    case ProfileKey::Colour:
        return uint(quint32(readInt(parameter(key.name, key.defaultText))));
    case ProfileKey::Skin:
        return skin(key.name);
    case ProfileKey::Object:
        return parseObject(parameter(key.name));
    }
    return {};
}

#define QL_PROFILE_GETTER(name, kind, def)                                  \
    QL_PROFILE_TYPE_##kind CasinoAppConfig::name() const                    \
    {                                                                       \
        static const ProfileKey *const entry = key(QStringLiteral(#name));  \
        return readKey(*entry).value<QL_PROFILE_TYPE_##kind>();             \
    }
QL_PROFILE_KEYS(QL_PROFILE_GETTER)
#undef QL_PROFILE_GETTER

QVariant CasinoAppConfig::parseObject(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString json = text;
    json.replace(QLatin1Char('\''), QLatin1Char('"'));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return {};
    return document.toVariant();
}

QVariant CasinoAppConfig::skin(const QString &name) const
{
    const auto kept = m_skins.constFind(name);
    if (kept != m_skins.constEnd())
        return *kept;
    const QVariant parsed = parseObject(parameter(name));
    // Only a real object is kept; none or an empty one parses again next time.
    if (parsed.typeId() == QMetaType::QVariantMap && !parsed.toMap().isEmpty())
        m_skins.insert(name, parsed.toMap());
    return parsed;
}

QVariantMap *CasinoAppConfig::skinObject(const QString &name)
{
    skin(name);
    const auto it = m_skins.find(name);
    return it == m_skins.end() ? nullptr : &*it;
}

QList<QDomElement> CasinoAppConfig::gameXmlOverride() const
{
    QList<QDomElement> list;
    const QString tag = QStringLiteral("gameXmlOverride");
    for (QDomElement e = configXml().documentElement().firstChildElement(tag); !e.isNull();
         e = e.nextSiblingElement(tag))
        list.append(e);
    return list;
}

QString CasinoAppConfig::defaultButton() const
{
    const bool normal = startNormalButtonVisible();
    const bool fullscreen = startFullscreenButtonVisible();
    if (normal && fullscreen)
        return parameter(QStringLiteral("defaultButton"), NORMAL_BUTTON);
    if (normal)
        return NORMAL_BUTTON;
    if (fullscreen)
        return FULL_SCREEN_BUTTON;
    return QStringLiteral("");
}

CasinoAppConfig *CasinoAppConfig::instance()
{
    return g_instance;
}

void CasinoAppConfig::setInstance(CasinoAppConfig *profile)
{
    g_instance = profile;
}
