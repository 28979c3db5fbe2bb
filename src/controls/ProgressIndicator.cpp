/*
 * Keeps a list of dot items and steps a highlight along it, with no timer of its own: a dot's
 * effectEnd signal reaches onEffectEnd(), which picks the next move. Dots are made when the
 * component completes and made anew when the count changes later. They sit directly on the control
 * until the skin delivers its "contentGroup" part, which then becomes their parent item. Style
 * values flow from this control to the dots through applyDotProperties(), at creation and again in
 * each commit.
 */
#include "ProgressIndicator.h"

#include "ProgressIndicatorDot.h"

#include "utils/Helpers.h"

#include <QQmlContext>
#include <QQmlEngine>

ProgressIndicator::ProgressIndicator(QQuickItem *parent)
    : SkinnableComponent(parent)
{
}

ProgressIndicator::~ProgressIndicator()
{
    removeDots();
}

QList<QObject *> ProgressIndicator::dotObjects() const
{
    QList<QObject *> out;
    for (auto *dot : m_dots)
        out << dot;
    return out;
}

void ProgressIndicator::setDotsNumber(int count)
{
    // Zero and negative counts become 1, so the modulo in onEffectEnd() has no zero divisor and
    // first() finds a dot after createDots().
    count = qMax(1, count);
    if (count == m_dotsNumber)
        return;
    m_dotsNumber = count;
    // Before completion the count is just stored, and componentComplete() builds the dots from the
    // last value set.
    if (m_childrenCreated) {
        removeDots();
        createDots();
    }
    Q_EMIT dotsNumberChanged();
}

void ProgressIndicator::setIsActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Switching off touches no dot here: the lit one finishes its transition and onEffectEnd()
    // then fades it.
    if (active && !m_dots.isEmpty())
        m_dots.first()->highlight();
    Q_EMIT isActiveChanged();
}

void ProgressIndicator::componentComplete()
{
    // The dots exist before the skin asks for its content.
    m_childrenCreated = true;
    createDots();
    SkinnableComponent::componentComplete();
    utils::expectThat(!m_dots.isEmpty(), QStringLiteral("Should have been initialized here!"));
    // An isActive set during QML creation found no dots to light, so the run starts here.
    if (m_active && !m_dots.isEmpty())
        m_dots.first()->highlight();
}

void ProgressIndicator::partAdded(const QString &name, QObject *part)
{
    SkinnableComponent::partAdded(name, part);
    if (name != QStringLiteral("contentGroup"))
        return;
    for (auto *dot : std::as_const(m_dots))
        dot->setParentItem(qobject_cast<QQuickItem *>(part));
}

QQuickItem *ProgressIndicator::contentGroup() const
{
    return qobject_cast<QQuickItem *>(skinPart(QStringLiteral("contentGroup")));
}

void ProgressIndicator::createDots()
{
    m_dots.clear();
    QQmlContext *context = qmlContext(this);
    for (int i = 0; i < m_dotsNumber; ++i) {
        auto *dot = new ProgressIndicatorDot();
        dot->setParent(this);
        if (context)
            QQmlEngine::setContextForObject(dot, context);
        // QML did not create this dot, so the parser calls are made by hand, through the interface
        // because QQuickItem keeps them protected.
        static_cast<QQmlParserStatus *>(dot)->classBegin();
        m_dots << dot;
        dot->setParentItem(contentGroup() ? contentGroup() : this);
        connect(dot, &ProgressIndicatorDot::effectEnd, this, &ProgressIndicator::onEffectEnd);
    }
    // Styles and size go in before componentComplete(), which makes the dot's skin, so that skin
    // starts with the right values.
    applyDotProperties();
    for (auto *dot : std::as_const(m_dots))
        static_cast<QQmlParserStatus *>(dot)->componentComplete();
    utils::expectThat(m_dots.size() == m_dotsNumber, QStringLiteral("Invalid dots number!"));
    Q_EMIT dotsChanged();
}

void ProgressIndicator::removeDots()
{
    const auto dots = m_dots;
    // The list is emptied first, so code reached during the removal sees no dot that is on its way
    // out.
    m_dots.clear();
    for (auto *dot : dots) {
        disconnect(dot, &ProgressIndicatorDot::effectEnd, this, &ProgressIndicator::onEffectEnd);
        dot->setParentItem(nullptr);
        // Deferred deletion keeps a dot alive if the removal was set off by one of its own
        // signals.
        dot->deleteLater();
    }
    if (!dots.isEmpty())
        Q_EMIT dotsChanged();
}

void ProgressIndicator::applyDotProperties()
{
    const qreal radius = styleNumber(QStringLiteral("dotCornerRadius"), defaultDotCornerRadius);
    const qreal duration = styleNumber(QStringLiteral("effectDuration"), defaultEffectDuration);
    const qreal size = styleNumber(QStringLiteral("dotSize"), defaultDotSize);
    for (auto *dot : std::as_const(m_dots)) {
        dot->setStyle(QStringLiteral("cornerRadius"), radius);
        dot->setStyle(QStringLiteral("effectDuration"), duration);
        dot->setSize(QSizeF(size, size));
    }
}

void ProgressIndicator::commitProperties()
{
    SkinnableComponent::commitProperties();
    applyDotProperties();
    QQuickItem *group = contentGroup();
    if (!group)
        return;
    // A substring test also accepts types extended in QML, whose class name carries a suffix after
    // the base name.
    const QByteArray kind = group->metaObject()->className();
    // Only a row or a column has a gap to set.
    if (kind.contains("Row") || kind.contains("Column"))
        group->setProperty("spacing", styleNumber(QStringLiteral("gap"), defaultGap));
}

void ProgressIndicator::onEffectEnd(ProgressIndicatorDot *dot)
{
    const qsizetype i = m_dots.indexOf(dot);
    if (i < 0)
        return; // not one of ours (a dot of an earlier count)
    utils::expectThat(i < m_dots.size(), QStringLiteral("Invalid dot index given!"));
    if (!m_active) {
        dot->normal();
        return;
    }
    if (dot->isHighlighted()) {
        dot->normal();
        // With five dots, the end at index 4 lights (4 + 1) % 5 = 0. The fading dot ends its own
        // transition later, is no longer highlighted and so moves nothing on.
        if (m_dots.size() > 1)
            m_dots.at((i + 1) % m_dotsNumber)->highlight();
    } else if (m_dots.size() == 1) {
        // A single dot has no neighbour to pass to, so it blinks: its fade-out ending lights it
        // again.
        dot->highlight();
    }
}
