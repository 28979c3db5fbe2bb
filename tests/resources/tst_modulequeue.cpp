#include "resources/LoadProgress.h"
#include "resources/ModuleQueue.h"

#include <QtTest>

// The queue's slot rule and the progress figure on their own, without
// downloads: what starts at each step, and what each record adds.
class TestModuleQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slotsFollowTheLimit_data();
    void slotsFollowTheLimit();
    void startThatEndsTheLoadStopsTheWalk();
    void progressCountsAndRecords();
};

namespace {
QList<GameDescription::Module> modules(int count)
{
    QList<GameDescription::Module> list;
    for (int i = 0; i < count; ++i)
        list.append({QStringLiteral("m%1").arg(i), QStringLiteral("m%1.bin").arg(i), QString()});
    return list;
}
} // namespace

void TestModuleQueue::slotsFollowTheLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("afterDescription"); // started by the description's step
    QTest::addColumn<int>("afterMainMovie"); // started once the main movie's download is done
    QTest::newRow("base class") << 1 << 1 << 2;
    QTest::newRow("launcher's loader") << 3 << 3 << 4;
}

void TestModuleQueue::slotsFollowTheLimit()
{
    QFETCH(int, limit);
    QFETCH(int, afterDescription);
    QFETCH(int, afterMainMovie);
    ModuleQueue queue(limit);
    QStringList started;
    queue.setHooks({[&](const GameDescription::Module &module) {
        started << module.name;
        return true;
    }});
    const auto alive = [] { return true; };
    queue.reset();
    queue.setModules(modules(5));
    queue.queueStep(alive); // the description's download is done
    QCOMPARE(started.size(), afterDescription);
    queue.queueStep(alive); // the main movie's download is done: its slot frees one more
    QCOMPARE(started.size(), afterMainMovie);
    queue.queueStep(alive);
    queue.queueStep(alive);
    queue.queueStep(alive);
    queue.queueStep(alive);
    QCOMPARE(started, QStringList({QStringLiteral("m0"), QStringLiteral("m1"), QStringLiteral("m2"),
                                   QStringLiteral("m3"), QStringLiteral("m4")}));
    QCOMPARE(queue.lastLoadingModuleIdx(), 5);
}

void TestModuleQueue::startThatEndsTheLoadStopsTheWalk()
{
    ModuleQueue queue(3);
    int starts = 0;
    bool ended = false;
    queue.setHooks({[&](const GameDescription::Module &) {
        ++starts;
        ended = true; // e.g. a refused origin failed the load
        return false;
    }});
    queue.reset();
    queue.setModules(modules(5));
    queue.queueStep([&] { return !ended; });
    QCOMPARE(starts, 1);
}

void TestModuleQueue::progressCountsAndRecords()
{
    LoadProgress progress;
    QList<GameDescription::Module> list = modules(3);
    list.append({QStringLiteral("strings"), QStringLiteral("strings.XML "), QString()});
    progress.countModules(list, true);
    QCOMPARE(progress.modulesNum(), 4); // three modules and the main movie; the xml file counts nowhere
    progress.countModules(list, false);
    QCOMPARE(progress.modulesNum(), 3); // iOS: the main movie is not counted

    const ModuleInfo first{QStringLiteral("m0"), QStringLiteral("http://h/g/m0.bin"), QString(), false, 1};
    const ModuleInfo second{QStringLiteral("m1"), QStringLiteral("http://h/g/m1.bin"), QString(), false, 2};
    QCOMPARE(progress.recordProgress(first, 50, 100), 50.0 / 3);
    QCOMPARE(progress.recordProgress(first, 100, 100), 100.0 / 3); // replaces the file's record
    QCOMPARE(progress.recordProgress(second, 10, 0), 100.0 / 3); // an unknown size counts as nothing
    progress.clearRecords();
    QCOMPARE(progress.modulesNum(), 3);
    QCOMPARE(progress.recordProgress(second, 30, 100), 10.0);
}

QTEST_GUILESS_MAIN(TestModuleQueue)
#include "tst_modulequeue.moc"
