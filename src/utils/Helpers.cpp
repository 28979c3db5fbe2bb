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

QPointer<RepeatTimer> scheduleTask(std::function<void()> task, int delayMs, QObject *context)
{
    auto *timer = new RepeatTimer(delayMs, 1, context);
    const bool ownsItself = context == nullptr;
    QObject::connect(timer, &RepeatTimer::timerComplete, timer, [timer, task = std::move(task), ownsItself]() mutable {
        // The listener goes first: starting the timer again calls nothing.
        const std::function<void()> run = std::move(task);
        QObject::disconnect(timer, &RepeatTimer::timerComplete, timer, nullptr);
        if (ownsItself)
            timer->deleteLater();
        if (run)
            run();
    });
    timer->start();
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
