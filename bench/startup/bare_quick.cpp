// The floor of the start-up benchmark: a Qt Quick program that shows one
// QML item, says when its first frame is out, and ends.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Window\n"
                      "Window { width: 1024; height: 768; visible: true; color: 'black'\n"
                      "  Rectangle { anchors.centerIn: parent; width: 200; height: 100; color: 'gold' } }",
                      QUrl(QStringLiteral("bare.qml")));
    auto *window = qobject_cast<QQuickWindow *>(component.create());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        std::puts("first frame");
        std::fflush(stdout);
    }, Qt::SingleShotConnection);
    return app.exec();
}
