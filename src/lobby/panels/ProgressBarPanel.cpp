/*
 * Drives a bar with a range of 0 to 1 from percentages, and passes styles and a background picture
 * on to the skin. Values are stored in the panel first, then sent to the skin part if it is there;
 * partAdded() delivers them to a part that arrives later.
 */
#include "ProgressBarPanel.h"

#include "controls/ProgressBar.h"

ProgressBarPanel::ProgressBarPanel(QQuickItem *parent)
    : ProgressBarPanelBase(parent)
{
}

QStringList ProgressBarPanel::skinPartNames() const
{
    return {QStringLiteral("backgroundImage"), QStringLiteral("barGroup"), QStringLiteral("hintLabel"),
            QStringLiteral("progressBar")};
}

ProgressBar *ProgressBarPanel::progressBar() const
{
    return qobject_cast<ProgressBar *>(skinPart(QStringLiteral("progressBar")));
}

// Converts the bar's fraction back to a percentage. Setting 45 stores 0.45 in the bar; setting 120
// reads back as 100 with a bar, but as 120 while there is none.
qreal ProgressBarPanel::progress() const
{
    if (ProgressBar *bar = progressBar())
        return bar->value() * 100;
    return m_pending;
}

void ProgressBarPanel::setProgress(qreal percent)
{
    m_pending = percent;
    if (ProgressBar *bar = progressBar()) {
        bar->setValue(percent / 100); // the bar keeps itself within 0..1
        bar->validateNow();           // so that reading back gives what it shows
    }
    Q_EMIT progressChanged();
}

void ProgressBarPanel::setBackgroundSource(const QUrl &source)
{
    if (m_backgroundSource == source)
        return;
    m_backgroundSource = source;
    if (QObject *image = skinPart(QStringLiteral("backgroundImage")))
        image->setProperty("source", source);
    Q_EMIT backgroundSourceChanged();
}

void ProgressBarPanel::setBarStyle(const QString &name, const QVariant &value)
{
    // Stored even when the bar exists, so a bar added later gets the same styles.
    m_barStyles.insert(name, value);
    if (ProgressBar *bar = progressBar())
        bar->setStyle(name, value);
}

void ProgressBarPanel::partAdded(const QString &name, QObject *part)
{
    ProgressBarPanelBase::partAdded(name, part);
    if (name == QLatin1String("progressBar")) {
        if (auto *bar = qobject_cast<ProgressBar *>(part)) {
            bar->setMinimum(0);
            bar->setMaximum(1);
            // The range is already 0 to 1 here, so a pending 45 goes in as 0.45.
            bar->setValue(m_pending / 100);
            for (auto it = m_barStyles.cbegin(); it != m_barStyles.cend(); ++it)
                bar->setStyle(it.key(), it.value());
        }
    } else if (name == QLatin1String("backgroundImage") && !m_backgroundSource.isEmpty()) {
        // Reached only with a source set, so a picture named in the skin itself is not overwritten
        // by an empty one.
        part->setProperty("source", m_backgroundSource);
    }
}
