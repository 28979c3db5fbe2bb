#include "platform/gui/GuiDisplayFacts.h"
#include "shell/ShellLogging.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quaylight"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUAYLIGHT_VERSION));
    GuiDisplayFacts display;
    DisplayFacts::setCurrent(&display);
    qCInfo(lcShell).noquote() << "Quaylight" << QGuiApplication::applicationVersion();
    return 0;
}
