#include "resources/GameDescriptionLoad.h"

#include "resources/XmlObjectDecoder.h"

QString GameDescriptionLoad::read(const QByteArray &plain)
{
    Checked<GameDescription> parsed = GameDescription::parse(plain);
    if (!parsed.ok())
        return parsed.error;
    m_description = parsed.value;
    return QString();
}

bool GameDescriptionLoad::decodeExtraConfig(const QByteArray &plain, QString *error)
{
    const QVariant tree = XmlObjectDecoder::decode(plain, error);
    if (!tree.isValid())
        return false;
    m_extraGameConfig = tree;
    return true;
}
