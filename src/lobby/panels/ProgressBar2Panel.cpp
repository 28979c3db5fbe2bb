/*
 * Keeps the percentage, picture sources and margins in the panel and copies them to the skin's
 * bar. Each setter stores its value first and then updates the bar if there is one; partAdded()
 * replays what was stored when the bar arrives, so the order of setting and skin loading does not
 * matter.
 */
#include "ProgressBar2Panel.h"

#include "controls/ProgressBar2.h"

ProgressBar2Panel::ProgressBar2Panel(QQuickItem *parent)
    : ProgressBarPanelBase(parent)
{
}

ProgressBar2 *ProgressBar2Panel::progressBar() const
{
    return qobject_cast<ProgressBar2 *>(skinPart(QStringLiteral("progressBar")));
}

// Reads the bar's own value once it exists, and the last value set before that.
qreal ProgressBar2Panel::progress() const
{
    if (ProgressBar2 *bar = progressBar())
        return bar->value();
    return m_pending;
}

void ProgressBar2Panel::setProgress(qreal percent)
{
    m_pending = percent;
    if (ProgressBar2 *bar = progressBar()) {
        bar->setValue(percent);
        bar->validateNow();
    }
    Q_EMIT progressChanged();
}

void ProgressBar2Panel::setSource(Piece piece, const QString &source)
{
    const QUrl url(source);
    if (m_sources[piece] == url)
        return;
    m_sources[piece] = url;
    if (ProgressBar2 *bar = progressBar())
        applyTo(bar);
    Q_EMIT sourcesChanged();
}

void ProgressBar2Panel::setMargin(const QString &style, int margin)
{
    m_margins.insert(style, margin);
    if (ProgressBar2 *bar = progressBar())
        bar->setStyle(style, margin);
}

void ProgressBar2Panel::applyTo(ProgressBar2 *bar) const
{
    bar->setTrackSource(m_sources[Track]);
    bar->setTailSource(m_sources[Tail]);
    bar->setHeadSource(m_sources[Head]);
}

void ProgressBar2Panel::partAdded(const QString &name, QObject *part)
{
    ProgressBarPanelBase::partAdded(name, part);
    auto *bar = qobject_cast<ProgressBar2 *>(part);
    if (name != QLatin1String("progressBar") || !bar)
        return;
    // The range goes in before the value, so a pending 40 is set against a maximum of 100.
    bar->setMinimum(0);
    bar->setMaximum(kMaximum);
    bar->setValue(m_pending);
    applyTo(bar);
    for (auto it = m_margins.cbegin(); it != m_margins.cend(); ++it)
        bar->setStyle(it.key(), it.value());
}
