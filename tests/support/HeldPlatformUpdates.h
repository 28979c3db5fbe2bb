#pragma once

// A test program in which the platform's update requests wait an hour:
// every frame it sees came from a window's exposure or from a request that
// skips that wait. Qt reads the wait once, so it is set before the
// application exists; the windows draw with the software renderer.

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtTest>

#define QL_TEST_MAIN_WITH_HELD_UPDATES(TestObject)                                                                     \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "3600000");                                                                 \
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);                                                  \
        QGuiApplication app(argc, argv);                                                                               \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
