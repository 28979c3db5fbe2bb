#pragma once

#include "resources/GameDescription.h"
#include "resources/ModuleInfo.h"

#include <QHash>
#include <QList>

// The loading figure of one game: the loaded share of every counted file,
// in percent of modulesNum files. Each file's record is keyed by its
// ModuleInfo::id, which outlives the downloader (a later one may reuse the
// address), and the sum is kept up to date, so a load of many files stays
// linear.
class LoadProgress
{
public:
    // modulesNum: every listed module that is not description-like, plus the
    // main movie where it counts (everywhere but iOS). The count stays when
    // listeners change the list afterwards.
    void countModules(const QList<GameDescription::Module> &modules, bool mainMovieCounts);
    int modulesNum() const { return m_modulesNum; }

    // Replaces the file's record and returns the figure, clamped to 0..100.
    double recordProgress(const ModuleInfo &info, qint64 loaded, qint64 total);

    // Drops every record; the count stays.
    void clearRecords();

private:
    QHash<quint64, double> m_progressInfo; // ModuleInfo::id -> share of that file loaded
    double m_progressSum = 0;
    int m_modulesNum = 0;
};
