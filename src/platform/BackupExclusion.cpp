#include "platform/BackupExclusion.h"

namespace {
// None of the desktop systems this runs on backs up app data by folder mark.
class SystemBackupExclusion final : public BackupExclusion
{
public:
    bool exclude(const QString &) override { return true; }
};

BackupExclusion *g_installed = nullptr;
} // namespace

BackupExclusion::~BackupExclusion() = default;

BackupExclusion &BackupExclusion::current()
{
    static SystemBackupExclusion system;
    return g_installed ? *g_installed : system;
}

void BackupExclusion::setCurrent(BackupExclusion *exclusion)
{
    g_installed = exclusion;
}
