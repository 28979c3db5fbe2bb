#include "interprocess/InstanceForwarder.h"
#include "platform/HeapTuning.h"
#include "platform/gui/GuiDisplayFacts.h"
#include "platform/gui/StartupWarmUp.h"
#include "platform/sound/QtSoundSystem.h"
#include "shell/Quaylight.h"
#include "shell/ShellLogging.h"
#include "shell/ShellRuntime.h"
#include "shell/TerminationSignal.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <memory>

int main(int argc, char *argv[])
{
    HeapTuning::applyForLargeBuffers();
    // The lobby page's web engine, should a phone road open it, shares contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    // TLS and the font list get ready beside the window's and the launcher's set-up.
    const StartupWarmUp warmUp;
    QGuiApplication::setApplicationName(QStringLiteral("Quaylight"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUAYLIGHT_VERSION));
    GuiDisplayFacts display;
    DisplayFacts::setCurrent(&display);

    // Real sound in a real window; offscreen runs and QL_SOUND=silent keep the
    // silent system, so CI and the headless demo need no audio device.
    std::unique_ptr<QtSoundSystem> sound;
    if (QtSoundSystem::wanted(QGuiApplication::platformName(), qEnvironmentVariable("QL_SOUND"))) {
        sound = std::make_unique<QtSoundSystem>();
        SoundSystem::setCurrent(sound.get());
    }
    const auto restoreSilence = qScopeGuard([] { SoundSystem::setCurrent(nullptr); });

    // "--verbose" is the log's switch (read by the shell's logging set-up), not a link.
    QStringList arguments = app.arguments().mid(1);
    arguments.removeAll(QStringLiteral("--verbose"));
    QtShellRuntime runtime;
    Quaylight quaylight(&runtime);
    // The window's documents compile beside the single-instance check.
    quaylight.prepareWindow();

    // A terminated app still says goodbye to its lobby; a signal during that
    // goodbye ends it at once.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::terminated, &quaylight, &Quaylight::terminate);

    // A second start hands its link to the running one and ends.
    InstanceForwarder forwarder(Quaylight::ApplicationId);
    QObject::connect(&forwarder, &InstanceForwarder::invoked, &quaylight, &Quaylight::onInvoke);
    QObject::connect(&forwarder, &InstanceForwarder::forwarded, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&forwarder, &InstanceForwarder::failed, &app, [] { QCoreApplication::exit(1); });
    QObject::connect(&forwarder, &InstanceForwarder::primary, &quaylight, [&quaylight, arguments] {
        quaylight.onInvoke(arguments);
        quaylight.onAppComplete();
    });
    forwarder.start(arguments);
    return app.exec();
}
