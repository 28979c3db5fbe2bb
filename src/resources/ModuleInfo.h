#pragma once

#include <QString>

// One download or movie load of the resource loader in flight.
struct ModuleInfo
{
    // "xml" (the description), "main" (the main movie's download), "mswf"
    // (its movie load), "tswf" (a type module's movie load), or the module's name.
    QString name;
    QString url; // full source URL without the version query
    QString relativeUrl; // the path as written
    bool typeModule = false;
    // Unique within one load: names the file's progress record, which must
    // outlive its downloader (a later one may reuse the address).
    quint64 id = 0;

    // The text after the last "." of url (the whole url without one), case kept.
    QString extension() const
    {
        const int dot = url.lastIndexOf(u'.');
        return dot < 0 ? url : url.mid(dot + 1);
    }
    // Description-like files count nowhere in the progress figure.
    bool isXml() const { return extension().trimmed().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0; }
};
