#pragma once

#include "resources/ModuleInfo.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class GameMovie;

// What the game is handed at the end of a load: the byte modules, each
// under its name and in the table of its extension, and the type registry.
// They exist from load() until cleanUp(); whoever took them keeps their
// content after that.
class ModuleTables
{
public:
    void open() { m_open = true; }
    bool isOpen() const { return m_open; }
    void close();

    // Null while closed.
    QVariant getModules() const { return m_open ? QVariant(m_modules) : QVariant(); }
    QVariant getSounds() const { return m_open ? QVariant(m_typeLib) : QVariant(); }

    // Stores one byte module; an error text (nothing stored) when its name
    // or extension clashes with a key of the other kind.
    QString addModule(const ModuleInfo &info, const QByteArray &plain);
    // Enters a loaded type module's types; false with *error at the first
    // failure (keys entered before it stay).
    bool fillTypes(const GameMovie &movie, const QString &moduleUrl, QString *error);

private:
    bool m_open = false;
    QVariantMap m_modules;
    QSet<QString> m_nameKeys; // keys of m_modules that are module names
    QSet<QString> m_extensionKeys; // keys of m_modules that are extension tables
    QVariantMap m_typeLib;
};
