/*
 * Manages a control's skin and gathers its changes into validation passes. Completion attaches the
 * skin or defers it; attachSkin() creates the item, wires its part properties to syncParts() and
 * hands the parts to the subclass. Setters raise invalid flags, and scheduleValidation() arranges
 * one validateNow() through polish in a window or through the event loop outside one. That pass
 * commits properties, then skin state, then display. Nothing is scheduled before m_complete is
 * set, so early changes wait for componentComplete().
 */
#include "SkinnableComponent.h"

#include "ControlsLogging.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>

#include <cmath>

namespace {

// Hands the change signals of a skin's part properties (any signal of the
// skin's own meta-object) on as one signal a function pointer can reach.
class SkinPartRelay : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

// Strings and booleans are refused even when they could be converted, so a style of "15" makes
// styleNumber() return its fallback. NaN and infinities are refused too, though they have been
// written to out by then.
bool holdsNumber(const QVariant &v, double *out)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        *out = v.toDouble();
        return std::isfinite(*out);
    default:
        return false;
    }
}

int clampChannel(int c)
{
    return qBound(0, c, 255);
}

} // namespace

SkinnableComponent::SkinnableComponent(QQuickItem *parent)
    : QQuickItem(parent)
    , m_events(new EventDispatcher(this))
{
    m_events->setEventTarget(this);
    // The control paints nothing itself; what shows comes from the skin and other child items.
    setFlag(ItemHasContents, false);
}

void SkinnableComponent::addEventListener(const QString &type, const QJSValue &listener, int priority)
{
    m_events->addEventListener(type, listener, priority);
}

void SkinnableComponent::removeEventListener(const QString &type, const QJSValue &listener)
{
    m_events->removeEventListener(type, listener);
}

bool SkinnableComponent::hasEventListener(const QString &type) const
{
    return m_events->hasEventListener(type);
}

SkinnableComponent::~SkinnableComponent()
{
    // No skinChanged from here: its listeners would meet a control whose
    // subclass is already gone.
    detachSkin(false);
}

QQuickItem *SkinnableComponent::skin() const
{
    // Reading the skin can create it, despite the const. Internal code that must not force a
    // deferred skin reads m_skin directly.
    attachDeferredSkin();
    return m_skin;
}

QObject *SkinnableComponent::skinPart(const QString &name) const
{
    attachDeferredSkin();
    return m_parts.value(name);
}

void SkinnableComponent::attachDeferredSkin() const
{
    if (m_skinDeferred)
        const_cast<SkinnableComponent *>(this)->attachSkin(false);
}

void SkinnableComponent::setSkinClass(QQmlComponent *component)
{
    if (component == m_skinClass)
        return;
    m_skinClass = component;
    m_skinClassHold = QJSValue();
    // A parentless component owned by the script engine may be collected while the control waits,
    // which would silently clear the m_skinClass pointer. Components with a parent or C++
    // ownership need no hold.
    if (component && !component->parent()
        && QQmlEngine::objectOwnership(component) == QQmlEngine::JavaScriptOwnership) {
        if (QQmlEngine *engine = qmlEngine(component) ? qmlEngine(component) : qmlEngine(this))
            m_skinClassHold = engine->newQObject(component);
    }
    // A deferred skin is made from the class set last, when it is made.
    if (m_complete && !m_skinDeferred)
        attachSkin();
    Q_EMIT skinClassChanged();
}

void SkinnableComponent::setStyles(const QVariantMap &styles)
{
    if (styles == m_styles)
        return;
    m_styles = styles;
    Q_EMIT stylesChanged();
    invalidateProperties();
    invalidateDisplayList();
}

void SkinnableComponent::setStyle(const QString &name, const QVariant &value)
{
    QVariantMap next = m_styles;
    // An invalid value, such as undefined from script, removes the style, so later reads see it as
    // unset.
    if (value.isValid())
        next.insert(name, value);
    else
        next.remove(name);
    setStyles(next);
}

qreal SkinnableComponent::styleNumber(const QString &name, qreal fallback) const
{
    double value = 0;
    return holdsNumber(m_styles.value(name), &value) ? value : fallback;
}

bool SkinnableComponent::styleFlag(const QString &name) const
{
    const QVariant v = m_styles.value(name);
    // For text just "true" counts. QVariant's own conversion would also accept "yes" or "1".
    if (v.typeId() == QMetaType::QString)
        return v.toString() == QStringLiteral("true");
    return v.toBool();
}

void SkinnableComponent::setIncludeInLayout(bool on)
{
    if (on == m_includeInLayout)
        return;
    m_includeInLayout = on;
    Q_EMIT includeInLayoutChanged();
}

QColor SkinnableComponent::tint(const QColor &color) const
{
    return tinted(color, m_styles.value(QStringLiteral("chromeColor")));
}

QColor SkinnableComponent::tinted(const QColor &color, const QVariant &chrome)
{
    QColor target;
    double number = 0;
    // The low 24 bits are taken as RGB, so 0xFF336699 reads as 0x336699.
    if (holdsNumber(chrome, &number))
        target = QColor::fromRgb(QRgb(quint32(qint64(number)) & 0xFFFFFF));
    else if (chrome.typeId() == QMetaType::QColor)
        target = chrome.value<QColor>();
    else if (chrome.typeId() == QMetaType::QString)
        target = QColor::fromString(chrome.toString());
    // An unset chromeColor or an unreadable colour name leaves the colour as it was.
    if (!target.isValid())
        return color;
    // Each channel moves by target minus 204. With a target of 102, a channel of 255 becomes 153,
    // while 51 would become -51 and is clamped to 0. Alpha comes from the input colour, not from
    // the target.
    constexpr int Reference = 0xCC;
    QColor out = QColor::fromRgb(clampChannel(color.red() + target.red() - Reference),
                                 clampChannel(color.green() + target.green() - Reference),
                                 clampChannel(color.blue() + target.blue() - Reference));
    out.setAlphaF(color.alphaF());
    return out;
}

void SkinnableComponent::partAdded(const QString &, QObject *)
{
}

void SkinnableComponent::partRemoved(const QString &, QObject *)
{
}

QString SkinnableComponent::currentSkinState() const
{
    return isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled");
}

void SkinnableComponent::invalidateProperties()
{
    m_invalidProperties = true;
    scheduleValidation();
}

void SkinnableComponent::invalidateDisplayList()
{
    m_invalidDisplay = true;
    scheduleValidation();
}

void SkinnableComponent::invalidateSkinState()
{
    m_invalidSkinState = true;
    scheduleValidation();
}

void SkinnableComponent::scheduleValidation()
{
    // The flag stays set in both cases: componentComplete() schedules the first pass, and a
    // running pass checks the flags again in its loop.
    if (!m_complete || m_validating)
        return;
    if (window()) {
        polish();
        return;
    }
    // Off screen there is no frame to wait for: validate on the next turn.
    if (m_validationQueued)
        return;
    // One queued call serves all invalidations made before it runs. It is cleared ahead of
    // validateNow(), so later changes can queue a new one.
    m_validationQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_validationQueued = false;
        validateNow();
    }, Qt::QueuedConnection);
}

void SkinnableComponent::updatePolish()
{
    validateNow();
}

void SkinnableComponent::validateNow()
{
    if (!m_complete || m_validating)
        return;
    // Blocks re-entry when a hook calls validateNow() itself. The limit of four rounds stops hooks
    // that keep invalidating each other from looping endlessly.
    m_validating = true;
    // A pass may invalidate again (a commit that changes the state): loop a little.
    for (int round = 0; round < 4 && (m_invalidProperties || m_invalidSkinState || m_invalidDisplay); ++round) {
        // Properties come first because a commit may invalidate state or display, which the same
        // round then handles. An updateDisplayList() that invalidates properties needs another
        // round.
        if (m_invalidProperties) {
            // Flags are cleared before their step runs; clearing them afterwards would lose an
            // invalidation made inside it.
            m_invalidProperties = false;
            commitProperties();
        }
        if (m_invalidSkinState) {
            m_invalidSkinState = false;
            const QString state = currentSkinState();
            // The skin's state and m_skinState are compared separately, because a skin made late
            // already has the right state while skinStateChanged is still due.
            if (m_skin && m_skin->state() != state)
                m_skin->setState(state);
            if (state != m_skinState) {
                m_skinState = state;
                Q_EMIT skinStateChanged();
            }
        }
        if (m_invalidDisplay) {
            m_invalidDisplay = false;
            updateDisplayList();
            Q_EMIT displayUpdated();
        }
    }
    m_validating = false;
}

void SkinnableComponent::componentComplete()
{
    QQuickItem::componentComplete();
    // Set before the invalidations below, which would otherwise schedule nothing.
    m_complete = true;
    if (attachesSkinWhenShown() && !isVisible())
        m_skinDeferred = true;
    else
        attachSkin();
    invalidateProperties();
    invalidateSkinState();
    invalidateDisplayList();
}

void SkinnableComponent::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Uses m_skin rather than skin(), so resizing a hidden control does not create its deferred
    // skin.
    if (m_skin) {
        m_skin->setSize(newGeometry.size());
    }
    // A mere move leaves the display as it is.
    if (newGeometry.size() != oldGeometry.size())
        invalidateDisplayList();
}

void SkinnableComponent::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemEnabledHasChanged)
        invalidateSkinState();
    // Work invalidated outside a window was left to the event loop; asking again here lets polish
    // do it before the first frame.
    if (change == ItemSceneChange && value.window)
        scheduleValidation();
    // Two events can reveal the control: becoming visible, or entering a window while already
    // visible.
    if (m_skinDeferred && isVisible()
        && ((change == ItemVisibleHasChanged && value.boolValue) || (change == ItemSceneChange && value.window))) {
        if (window()) {
            attachSkin();
            return;
        }
        // Out of a window this may be a parent's destruction uncovering the
        // control: make the skin on the next turn, if the control still lives and shows.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_skinDeferred && isVisible())
                    attachSkin();
            },
            Qt::QueuedConnection);
    }
}

QUrl SkinnableComponent::controlsQml(const QString &file)
{
    return QUrl(QStringLiteral("qrc:/Quaylight/Controls/") + file);
}

QObject *SkinnableComponent::declaredPart(const QObject *skin, const QString &name)
{
    const QMetaObject *type = skin->metaObject();
    const int index = type->indexOfProperty(name.toUtf8().constData());
    if (index < 0)
        return nullptr;
    const QMetaProperty property = type->property(index);
    // Only an object property is a part: a skin's own number or text of that name is not.
    if (!(property.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return property.read(skin).value<QObject *>();
}

void SkinnableComponent::syncParts()
{
    const QStringList names = skinPartNames();
    for (const QString &name : names) {
        QObject *now = m_skin ? declaredPart(m_skin, name) : nullptr;
        const QPointer<QObject> was = m_parts.value(name);
        // A part that was destroyed reads as null through its QPointer, so it equals a property
        // that is now null and needs no call.
        if (now == was)
            continue;
        // The map is updated before each hook: inside partRemoved() the name finds nothing, and
        // inside partAdded() it finds the new part.
        m_parts.remove(name);
        if (was)
            partRemoved(name, was);
        if (now) {
            m_parts.insert(name, now);
            partAdded(name, now);
        }
    }
}

void SkinnableComponent::attachSkin(bool notify)
{
    // A skin made late (on showing, or just before it) starts in the control's
    // state, so the change from the skin's first look does not play on the screen.
    const bool late = m_skinDeferred;
    // Cleared early, because a partAdded() or currentSkinState() override that asks for a skin
    // part would otherwise come back here through attachDeferredSkin().
    m_skinDeferred = false;
    // The old skin goes before the new class is checked, so a class that fails leaves the control
    // without a skin.
    detachSkin();
    QQmlEngine *engine = qmlEngine(this);
    QQmlComponent *component = m_skinClass;
    if (!component) {
        const QUrl url = defaultSkinUrl();
        if (url.isEmpty() || !engine)
            return;
        // Kept as a child of the control, so returning to the default skin later does not load the
        // component again.
        if (!m_defaultSkin)
            m_defaultSkin = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, this);
        component = m_defaultSkin;
    }
    if (component->isError()) {
        qCWarning(lcControls) << "Skin failed for" << metaObject()->className() << component->errorString();
        return;
    }
    // A component declared in a QML document is created in that document's context, so its
    // bindings can reach the ids there. The default one has no such context and uses the engine's
    // root.
    QQmlContext *context = component->creationContext();
    if (!context)
        context = engine ? engine->rootContext() : nullptr;
    if (!context) {
        qCWarning(lcControls) << "No QML engine to create the skin of" << metaObject()->className();
        return;
    }
    // Passed as an initial property so that the skin has its host before its creation is finished.
    QVariantMap initial{{QStringLiteral("hostComponent"), QVariant::fromValue<QObject *>(this)}};
    if (late)
        initial.insert(QStringLiteral("state"), currentSkinState());
    QObject *object = component->createWithInitialProperties(initial, context);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qCWarning(lcControls) << "Skin of" << metaObject()->className() << "is not an item:" << component->errorString();
        delete object;
        return;
    }
    // From here the class lives as long as it did when skins were made at once.
    m_skinClassHold = QJSValue();
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // The QObject parent governs lifetime and the parent item governs display; detachSkin() clears
    // just the latter and deletes the skin later.
    item->setParent(this);
    item->setParentItem(this);
    item->setZ(-1); // children declared on the control itself stay above it
    item->setSize(size());
    m_skin = item;
    // A part the skin makes later (a state's image) or drops arrives through its property's change signal.
    auto *relay = new SkinPartRelay(item);
    const QMetaMethod changed = QMetaMethod::fromSignal(&SkinPartRelay::changed);
    const QMetaObject *skinType = item->metaObject();
    for (const QString &name : skinPartNames()) {
        const int index = skinType->indexOfProperty(name.toUtf8().constData());
        // A part property without a change signal is read when syncParts() runs for another
        // reason, at the latest just below.
        if (index >= 0 && skinType->property(index).hasNotifySignal())
            connect(item, skinType->property(index).notifySignal(), relay, changed);
    }
    QPointer<QQuickItem> skin = item;
    connect(relay, &SkinPartRelay::changed, this, [this, skin] {
        // A replaced skin lives until its deferred deletion and may still signal; its changes must
        // not touch the current skin's parts.
        if (skin && skin == m_skin)
            syncParts();
    });
    syncParts();
    // A missing part is logged and the skin stays in use, so subclasses must cope with a null
    // part.
    for (const QString &name : requiredSkinParts()) {
        if (!m_parts.value(name))
            qCWarning(lcControls) << "Required skin part" << name << "missing in the skin of"
                                  << metaObject()->className();
    }
    // A fresh skin starts in its own first state until the host sets one.
    m_skinState.clear();
    // Subclasses finish their setup here before skinChanged lets outside listeners look at the new
    // skin.
    skinAttached();
    if (notify)
        Q_EMIT skinChanged();
    // A new skin has received none of the control's earlier values, so all three steps run again.
    invalidateSkinState();
    invalidateProperties();
    invalidateDisplayList();
}

// When the destructor calls this, partRemoved() resolves to the empty base version, so subclass
// overrides do not run then.
void SkinnableComponent::detachSkin(bool notify)
{
    if (!m_skin)
        return;
    // The hooks walk a copy while m_parts is already empty, so a lookup from partRemoved() cannot
    // return a part being taken away.
    const auto parts = m_parts;
    m_parts.clear();
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        if (it.value())
            partRemoved(it.key(), it.value());
    }
    QQuickItem *old = m_skin;
    m_skin = nullptr;
    old->setParentItem(nullptr);
    // Deferred, since the replacement may have been started by a handler inside the old skin.
    old->deleteLater();
    if (notify)
        Q_EMIT skinChanged();
}

#include "SkinnableComponent.moc"
