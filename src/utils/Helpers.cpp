#include "Helpers.h"

#include <QVariant>

namespace utils {

namespace {
void writeFlag(QObject *element, const char *name, bool value)
{
    const QVariant current = element->property(name);
    if (!current.isValid() || current.toBool() != value)
        element->setProperty(name, value);
}
} // namespace

void showElement(QObject *element, bool show, bool layout)
{
    if (!element)
        return;
    writeFlag(element, "visible", show);
    if (layout)
        writeFlag(element, "includeInLayout", show);
}

void hideElement(QObject *element, bool layout)
{
    showElement(element, false, layout);
}

std::shared_ptr<RepeatTimer> scheduleTask(std::function<void()> task, int delayMs, QObject *context)
{
    // Deleted later: the last handle may go inside one of the timer's own signals.
    std::shared_ptr<RepeatTimer> timer(new RepeatTimer(delayMs, 1), [](RepeatTimer *t) { t->deleteLater(); });
    RepeatTimer *raw = timer.get();

    // The hold on itself that a running timer keeps; dropped whenever it stops.
    auto self = std::make_shared<std::shared_ptr<RepeatTimer>>();
    QObject::connect(raw, &RepeatTimer::runningChanged, raw,
                     [self, weak = std::weak_ptr<RepeatTimer>(timer)](bool running) {
                         if (running)
                             *self = weak.lock();
                         else
                             self->reset();
                     });

    QObject::connect(raw, &RepeatTimer::timerComplete, raw, [raw, task = std::move(task)]() mutable {
        // The listener goes first: starting the timer again calls nothing.
        const std::function<void()> run = std::move(task);
        QObject::disconnect(raw, &RepeatTimer::timerComplete, raw, nullptr);
        if (run)
            run();
    });
    if (context) {
        // A task whose context is gone holds on to nothing, whatever its clock says.
        QObject::connect(context, &QObject::destroyed, raw, [raw, self] {
            QObject::disconnect(raw, &RepeatTimer::timerComplete, raw, nullptr);
            raw->stop();
            self->reset();
        });
    }
    raw->start();
    return timer;
}

bool parseBool(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QString lower = text.toLower();
    return !(lower == QLatin1String("0") || lower == QLatin1String("false") || lower == QLatin1String("no"));
}

} // namespace utils
