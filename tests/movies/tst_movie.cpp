#include "support/VirtualScheduler.h"

#include "platform/movies/Movie.h"

#include <QtTest>

class tst_Movie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesAdvanceAtTheRate_data();
    void framesAdvanceAtTheRate();
    void oneFrameTimelineStillEntersFrames();
    void gotoClampsIntoTheTimeline();
    void nestedTimelinesAndSilence();
};

void tst_Movie::framesAdvanceAtTheRate_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<qreal>("fps");
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<QList<int>>("frames");
    QTest::newRow("3 frames at 25 fps") << 3 << 25.0 << 40 << QList<int>{2, 3, 1, 2};
    QTest::newRow("a broken rate plays at 24 fps") << 2 << 0.0 << 42 << QList<int>{2, 1, 2};
    QTest::newRow("a negative rate too") << 2 << -5.0 << 42 << QList<int>{2, 1};
}

void tst_Movie::framesAdvanceAtTheRate()
{
    QFETCH(int, total);
    QFETCH(qreal, fps);
    QFETCH(int, stepMs);
    QFETCH(QList<int>, frames);
    ScopedVirtualScheduler clock;
    Movie movie;
    movie.setTotalFrames(total);
    movie.setFrameRate(fps);
    movie.play();
    QList<int> seen;
    for (int i = 0; i < frames.size(); ++i) {
        clock->advance(stepMs);
        seen << movie.currentFrame();
    }
    QCOMPARE(seen, frames);
    movie.stop();
    clock->advance(1000);
    QCOMPARE(movie.currentFrame(), frames.last());
    QCOMPARE(clock->activeTimerCount(), 0);
}

void tst_Movie::oneFrameTimelineStillEntersFrames()
{
    ScopedVirtualScheduler clock;
    Movie movie;
    movie.setFrameRate(10);
    QSignalSpy entered(&movie, &Movie::frameEntered);
    movie.play();
    clock->advance(300);
    QCOMPARE(entered.count(), 3);
    QCOMPARE(movie.currentFrame(), 1);
}

void tst_Movie::gotoClampsIntoTheTimeline()
{
    ScopedVirtualScheduler clock;
    Movie movie;
    movie.setTotalFrames(5);
    movie.gotoAndStop(9);
    QCOMPARE(movie.currentFrame(), 5);
    movie.gotoAndStop(-2);
    QCOMPARE(movie.currentFrame(), 1);
    movie.gotoAndPlay(4);
    QVERIFY(movie.isPlaying());
    movie.setTotalFrames(2); // shrinking the timeline pulls the playhead in
    QCOMPARE(movie.currentFrame(), 2);
}

void tst_Movie::nestedTimelinesAndSilence()
{
    ScopedVirtualScheduler clock;
    Movie root;
    QQuickItem group(&root);
    Movie child(&group);   // nested through a plain item
    Movie grandChild(&child);
    Movie sibling(&root);
    QCOMPARE(root.nestedMovies(), (QList<Movie *>{&sibling, &child}));
    QCOMPARE(child.nestedMovies(), QList<Movie *>{&grandChild});

    QStringList order;
    for (Movie *m : {&root, &child, &grandChild, &sibling}) {
        m->play();
        m->setSoundVolume(0.8);
        connect(m, &Movie::playingChanged, this, [&order, m, &root, &child, &grandChild] {
            order << (m == &root         ? QStringLiteral("root")
                      : m == &child      ? QStringLiteral("child")
                      : m == &grandChild ? QStringLiteral("grandChild")
                                         : QStringLiteral("sibling"));
        });
    }
    root.silenceAll();
    QCOMPARE(order, QStringList({QStringLiteral("sibling"), QStringLiteral("grandChild"), QStringLiteral("child"),
                                 QStringLiteral("root")}));
    for (Movie *m : {&root, &child, &grandChild, &sibling})
        QCOMPARE(m->soundVolume(), 0.0);
    QCOMPARE(clock->activeTimerCount(), 0);
}

QTEST_MAIN(tst_Movie)
#include "tst_movie.moc"
