#include "resources/LoadProgress.h"

#include <algorithm>

void LoadProgress::countModules(const QList<GameDescription::Module> &modules, bool mainMovieCounts)
{
    m_modulesNum = int(std::count_if(modules.cbegin(), modules.cend(), [](const GameDescription::Module &m) {
        return !ModuleInfo{QString(), m.url, QString()}.isXml();
    }));
    if (mainMovieCounts)
        m_modulesNum += 1;
}

double LoadProgress::recordProgress(const ModuleInfo &info, qint64 loaded, qint64 total)
{
    // An unknown size counts as nothing yet, never as NaN.
    const double fraction = total > 0 ? double(std::clamp(loaded, qint64(0), total)) / double(total) : 0.0;
    double &recorded = m_progressInfo[info.id];
    m_progressSum += fraction - recorded;
    recorded = fraction;
    const double percent = m_modulesNum > 0 ? m_progressSum / m_modulesNum * 100.0 : 0.0;
    return std::clamp(percent, 0.0, 100.0);
}

void LoadProgress::clearRecords()
{
    m_progressInfo.clear();
    m_progressSum = 0;
}
