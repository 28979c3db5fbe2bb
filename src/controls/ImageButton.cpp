/*
 * Turns pointer events into a skin state and feeds four image parts and a label. Sources are kept
 * per slot, so they can be set before the skin exists; partAdded hands them over once a part
 * appears. Image data waits in m_images until an engine can publish it, after which m_dataUrls
 * holds its URL. That URL belongs to the button, which withdraws it when the source changes or the
 * button is destroyed.
 */
#include "ImageButton.h"

#include "misc/ImageDataProvider.h"

#include <QCursor>
#include <QQmlEngine>

ImageButton::ImageButton(QQuickItem *parent)
    : SkinnableComponent(parent)
{
    // A QQuickItem gets neither hover nor mouse button events until it asks for them.
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
}

ImageButton::~ImageButton()
{
    for (Slot slot : {Idle, Over, Down, Disabled})
        withdrawData(slot);
}

QString ImageButton::partName(Slot slot)
{
    switch (slot) {
    case Idle: return QStringLiteral("idleImage");
    case Over: return QStringLiteral("overImage");
    case Down: return QStringLiteral("downImage");
    case Disabled: return QStringLiteral("disabledImage");
    }
    return {};
}

QStringList ImageButton::skinPartNames() const
{
    return {partName(Idle), partName(Over), partName(Down), partName(Disabled), QStringLiteral("labelDisplay"),
            QStringLiteral("iconDisplay")};
}

void ImageButton::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    // Without the part only m_label is kept, and partAdded copies it later.
    if (QObject *display = attachedPart(QStringLiteral("labelDisplay")))
        display->setProperty("text", label);
    Q_EMIT labelChanged();
}

void ImageButton::setSource(Slot slot, const QVariant &source)
{
    // An equal source keeps its published URL, so setting the same picture again causes no reload.
    // The contains test makes the first source of a slot count as new.
    const bool same = m_sources.contains(slot) && ImageDataProvider::sameSource(m_sources.value(slot), source);
    if (!same) {
        withdrawData(slot);
        if (ImageDataProvider::isImageData(source))
            m_images.insert(slot, ImageDataProvider::imageOf(source));
    }
    m_sources.insert(slot, source);
    refresh(slot);
    Q_EMIT sourcesChanged();
}

void ImageButton::withdrawData(Slot slot)
{
    // The slot may hold data that is waiting or data already published; both are dropped, so the
    // next source starts clean.
    m_images.remove(slot);
    if (m_dataUrls.contains(slot))
        ImageDataProvider::withdraw(m_dataUrls.take(slot));
}

QUrl ImageButton::partSource(Slot slot)
{
    const QVariant source = m_sources.value(slot);
    if (!ImageDataProvider::isImageData(source))
        return source.toUrl();
    // Image data is served by the engine's image provider, once per source.
    if (!m_dataUrls.contains(slot) && m_images.contains(slot)) {
        QObject *part = attachedPart(partName(slot));
        // A button created outside QML has no engine of its own, so the engine of its image part
        // is used instead.
        QQmlEngine *engine = qmlEngine(this) ? qmlEngine(this) : (part ? qmlEngine(part) : nullptr);
        const QUrl url = ImageDataProvider::publish(engine, m_images.value(slot));
        // With an empty URL the image stays in m_images, and the next refresh tries to publish it
        // again.
        if (!url.isEmpty()) {
            m_dataUrls.insert(slot, url);
            m_images.remove(slot);
        }
    }
    return m_dataUrls.value(slot);
}

void ImageButton::refresh(Slot slot)
{
    QObject *image = attachedPart(partName(slot));
    if (!image)
        return;
    const QUrl wanted = partSource(slot);
    const QUrl current = image->property("source").toUrl();
    // Only a different source reloads the image.
    if (current == wanted)
        return;
    image->setProperty("source", wanted);
    ++m_sourceLoads;
}

void ImageButton::partAdded(const QString &name, QObject *part)
{
    for (Slot slot : {Idle, Over, Down, Disabled}) {
        if (name == partName(slot))
            refresh(slot);
    }
    SkinnableComponent::partAdded(name, part);
    if (name == QStringLiteral("labelDisplay"))
        part->setProperty("text", m_label);
}

QString ImageButton::currentSkinState() const
{
    if (!isEnabled())
        return QStringLiteral("disabled");
    // Dragging out with the button held gives "over", not "down"; dragging back in gives "down"
    // again.
    if (m_pressed && m_hovered)
        return QStringLiteral("down");
    if (m_hovered || m_pressed)
        return QStringLiteral("over");
    return QStringLiteral("up");
}

void ImageButton::hoverEnterEvent(QHoverEvent *)
{
    m_hovered = true;
    Q_EMIT pointerChanged();
    invalidateSkinState();
}

void ImageButton::hoverLeaveEvent(QHoverEvent *)
{
    m_hovered = false;
    Q_EMIT pointerChanged();
    invalidateSkinState();
}

void ImageButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    // A press can arrive with no hover before it, as from a touch, and "down" needs both flags.
    m_hovered = true;
    event->accept();
    Q_EMIT pointerChanged();
    invalidateSkinState();
}

void ImageButton::mouseMoveEvent(QMouseEvent *event)
{
    // Tracks the pointer during a drag; the signal and the skin change only when the edge is
    // crossed.
    const bool inside = contains(event->position());
    if (inside != m_hovered) {
        m_hovered = inside;
        Q_EMIT pointerChanged();
        invalidateSkinState();
    }
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Taken before m_pressed is cleared: a click needs a press still held and a release inside the
    // button.
    const bool click = m_pressed && contains(event->position());
    m_pressed = false;
    m_hovered = contains(event->position());
    Q_EMIT pointerChanged();
    invalidateSkinState();
    // Emitted last, so handlers see the released state. The enabled flag is read here because a
    // pointerChanged handler may have switched the button off.
    if (click && isEnabled())
        Q_EMIT clicked();
}

void ImageButton::mouseUngrabEvent()
{
    // Another item took the grab, so the press is dropped and a later release would not count as a
    // click.
    m_pressed = false;
    Q_EMIT pointerChanged();
    invalidateSkinState();
}
