#pragma once

#include "platform/BackupExclusion.h"

#include <QStringList>

// Records every folder marked as excluded from backups; installs itself as
// the current exclusion for its lifetime.
class FakeBackupExclusion final : public BackupExclusion
{
public:
    FakeBackupExclusion() { BackupExclusion::setCurrent(this); }
    ~FakeBackupExclusion() override { BackupExclusion::setCurrent(nullptr); }
    FakeBackupExclusion(const FakeBackupExclusion &) = delete;
    FakeBackupExclusion &operator=(const FakeBackupExclusion &) = delete;

    bool exclude(const QString &folder) override
    {
        excluded << folder;
        return true;
    }

    QStringList excluded;
};
