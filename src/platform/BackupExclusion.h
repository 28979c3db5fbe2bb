#pragma once

#include <QString>

// Keeps a folder out of the device's backups. Phones back up the app's
// storage directory, and a cache of downloads would only fill the user's
// backup quota with files the server hands out again. Desktop systems have
// no such mark: there the system's exclusion does nothing.
class BackupExclusion
{
public:
    virtual ~BackupExclusion();

    // Marks folder (which exists) as excluded; false when the mark failed.
    virtual bool exclude(const QString &folder) = 0;

    // The exclusion of this process: the system's unless one was installed.
    static BackupExclusion &current();
    // Installs an exclusion (nullptr restores the system's); not owned.
    static void setCurrent(BackupExclusion *exclusion);
};
