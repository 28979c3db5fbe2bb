#pragma once

#include "resources/GameDescription.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// The game's description as loaded: read from the plain bytes of
// "game.xml", and the extra game configuration decoded from its module.
class GameDescriptionLoad
{
public:
    // An error text when the bytes are no description (nothing kept then).
    QString read(const QByteArray &plain);
    // False with *error when the bytes are no XML (the old tree stays then).
    bool decodeExtraConfig(const QByteArray &plain, QString *error);
    // Drops the description; the extra configuration stays for the game.
    void clear() { m_description.clear(); }

    const GameDescription &description() const { return m_description; }
    QVariant extraGameConfig() const { return m_extraGameConfig; }

private:
    GameDescription m_description;
    QVariant m_extraGameConfig;
};
