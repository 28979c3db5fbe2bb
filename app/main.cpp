#include "shell/ShellLogging.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quaylight"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUAYLIGHT_VERSION));
    qCInfo(lcShell).noquote() << "Quaylight" << QGuiApplication::applicationVersion();
    return 0;
}
