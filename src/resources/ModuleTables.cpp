#include "resources/ModuleTables.h"

#include "resources/TypeRegistry.h"

void ModuleTables::close()
{
    m_open = false;
    m_modules.clear();
    m_nameKeys.clear();
    m_extensionKeys.clear();
    m_typeLib.clear();
}

QString ModuleTables::addModule(const ModuleInfo &info, const QByteArray &plain)
{
    const QString extension = info.extension();
    // Names and extensions share one dictionary: a clash would silently
    // replace a module by an extension's table or the other way round.
    const QString clash = m_extensionKeys.contains(info.name)                          ? info.name
                          : (m_nameKeys.contains(extension) || extension == info.name) ? extension
                                                                                       : QString();
    if (!clash.isNull())
        return QStringLiteral("Module name \"%1\" is also the file extension of a module").arg(clash);
    m_nameKeys.insert(info.name);
    m_extensionKeys.insert(extension);
    m_modules.insert(info.name, plain);
    // Edited in place: copying the table out and back made every module
    // of a common extension cost as much as all before it.
    QVariant &group = m_modules[extension];
    if (group.metaType().id() != QMetaType::QVariantMap)
        group = QVariantMap();
    static_cast<QVariantMap *>(group.data())->insert(info.name, plain);
    return QString();
}

bool ModuleTables::fillTypes(const GameMovie &movie, const QString &moduleUrl, QString *error)
{
    return TypeRegistry::fill(m_typeLib, movie, moduleUrl, error);
}
