/*
 * Moves a loaded game's display object into a holder item and fits that holder to the area through
 * a transform, so the holder's own width and height stay at the game's natural size. putOnStage()
 * builds the holder; until then applyScale(), reScale() and relayout() do nothing. Scale and
 * position are set together in placeHolder(), and the two scaling paths then report their factors
 * through the scaled hook. release() clears the stage again.
 */
#include "GameStage.h"

#include "lobby/LobbyLogging.h"
#include "resources/GameMovieHost.h"
#include "resources/GameResourceLoaderBase.h"

#include <QMatrix4x4>
#include <QQuickItem>

#include <cmath>

// The game holder's scale: both axes alike when keeping the aspect ratio,
// each its own when stretching.
class HolderScale : public QQuickTransform
{
public:
    using QQuickTransform::QQuickTransform;
    void set(qreal sx, qreal sy)
    {
        if (sx == m_sx && sy == m_sy)
            return;
        m_sx = sx;
        m_sy = sy;
        update();
    }
    qreal sx() const { return m_sx; }
    qreal sy() const { return m_sy; }
    void applyTo(QMatrix4x4 *matrix) const override { matrix->scale(float(m_sx), float(m_sy)); }

private:
    qreal m_sx = 1;
    qreal m_sy = 1;
};

namespace {
// A factor that cannot be applied (no reference size, a zero area) is 1.
qreal finiteOrOne(qreal factor)
{
    return std::isfinite(factor) && factor > 0 ? factor : 1;
}
} // namespace

GameStage::GameStage(QQuickItem *area, QObject *parent)
    : QObject(parent)
    , m_area(area)
{
}

GameStage::~GameStage() = default;

bool GameStage::putOnStage(GameResourceLoaderBase *loader)
{
    // Copied now because referenceSize() needs the padding at every later rescale, when the loader
    // may be gone.
    m_paddingH = loader->paddingH();
    m_paddingV = loader->paddingV();
    QSizeF natural;
    QQuickItem *object = nullptr;
    if (GameMovie *movie = loader->getMainSwf()) {
        // The movie must outlive its loader, which the launcher drops next.
        movie->setParent(m_area);
        m_mainMovie = movie;
        object = qobject_cast<QQuickItem *>(movie->root());
        natural = movie->stageSize();
    } else if ((object = qobject_cast<QQuickItem *>(loader->gameApplication()))) {
        natural = QSizeF(std::trunc(object->width()), std::trunc(object->height()));
    }
    if (!object) {
        qCWarning(lcLobby) << "The game has no display object to put on stage";
        return false;
    }
    m_gameObject = object;
    m_holder = new QQuickItem(m_area);
    m_holder->setParent(m_area);
    m_holder->setSize(natural);
    // The transform is a child of the holder and dies with it, so release() only has to clear the
    // raw pointer.
    m_holderScale = new HolderScale(m_holder);
    m_holderScale->appendToItem(m_holder);
    object->setParentItem(m_holder);
    m_state = State::OnStage;
    placeHolder(1, 1);
    return true;
}

// The pointers are cleared at once, which turns later scaling calls into no-ops, while deletion
// waits for the event loop, so this may run inside a signal of the holder or the movie.
void GameStage::release()
{
    m_state = State::Released;
    if (m_gameObject)
        m_gameObject->setParentItem(nullptr);
    if (m_mainMovie) {
        m_mainMovie->unload();
        m_mainMovie->deleteLater();
    }
    if (m_holder) {
        m_holder->setParentItem(nullptr);
        m_holder->deleteLater();
    }
    m_holder = nullptr;
    m_holderScale = nullptr;
    m_mainMovie = nullptr;
    m_gameObject = nullptr;
}

void GameStage::setIsReadyForScale(bool ready)
{
    if (m_readyForScale == ready)
        return;
    m_readyForScale = ready;
    if (m_hooks.scaleModeChanged)
        m_hooks.scaleModeChanged();
}

void GameStage::setIsStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    if (m_hooks.scaleModeChanged)
        m_hooks.scaleModeChanged();
}

QSizeF GameStage::referenceSize() const
{
    return m_holder ? QSizeF(m_holder->width() + m_paddingH, m_holder->height() + m_paddingV) : QSizeF();
}

void GameStage::applyScale()
{
    if (!m_readyForScale || !m_holder)
        return;
    if (!m_stretch) {
        reScale();
        return;
    }
    const QSizeF reference = referenceSize();
    // Each axis gets its own factor: an 800 x 600 reference in a 1000 x 800 area gives 1.25 and
    // about 1.33.
    const qreal sx = finiteOrOne(m_area->width() / reference.width());
    const qreal sy = finiteOrOne(m_area->height() / reference.height());
    placeHolder(sx, sy);
    scaled(sx, sy);
    // A later rescale applies its factor afresh.
    m_lastScale = 0;
    if (m_hooks.lastScaleChanged)
        m_hooks.lastScaleChanged();
}

void GameStage::reScale()
{
    if (!m_holder)
        return;
    const QSizeF reference = referenceSize();
    // A game that declares no stage size has nothing to scale against.
    const qreal factor = finiteOrOne(
        std::min(m_area->width() / reference.width(), m_area->height() / reference.height()));
    // The factor is always above 0, so the 0 left by a stretch, or by no scaling so far, counts as
    // a change.
    if (factor != m_lastScale) {
        m_lastScale = factor;
        if (m_hooks.lastScaleChanged)
            m_hooks.lastScaleChanged();
    }
    // Placed even when the factor is unchanged, because the holder may need centring again. An 800
    // x 600 game without padding keeps 1.25 when its 1000 x 800 area grows to 900 high, but its
    // top moves from 25 to 75.
    placeHolder(m_lastScale, m_lastScale);
    scaled(m_lastScale, m_lastScale);
}

void GameStage::relayout()
{
    if (!m_holder)
        return;
    // Before the launcher allows scaling, the game stays centred at its natural size and the
    // scaled hook is not called.
    if (m_readyForScale)
        applyScale();
    else
        placeHolder(1, 1);
}

void GameStage::placeHolder(qreal sx, qreal sy)
{
    if (!m_holder)
        return;
    m_holderScale->set(sx, sy);
    // The transform scales about the holder's top-left corner, so centring has to use the scaled
    // size, not the holder's own.
    m_holder->setPosition(
        {(m_area->width() - m_holder->width() * sx) / 2, (m_area->height() - m_holder->height() * sy) / 2});
}

QPointF GameStage::gameScale() const
{
    return m_holderScale ? QPointF(m_holderScale->sx(), m_holderScale->sy()) : QPointF(1, 1);
}

void GameStage::scaled(qreal sx, qreal sy)
{
    if (m_hooks.scaled)
        m_hooks.scaled(sx, sy);
}
