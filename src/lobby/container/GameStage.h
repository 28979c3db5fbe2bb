#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include <functional>

class GameMovie;
class GameResourceLoaderBase;
class HolderScale;
class QQuickItem;

// The loaded game in place: takes the game's display object from the loader
// into a holder of the game's natural size, centred in the container's
// area, and scales the holder to the area (uniformly, or stretched) once the
// launcher allows it.
class GameStage : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Empty, // nothing on stage
        OnStage, // the game's display object is in the holder
        Released, // the game is gone
    };

    struct Hooks
    {
        // Every placement with the holder's scale (the tickets follow it).
        std::function<void(qreal sx, qreal sy)> scaled;
        std::function<void()> lastScaleChanged;
        std::function<void()> scaleModeChanged;
    };

    explicit GameStage(QQuickItem *area, QObject *parent = nullptr);
    ~GameStage() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The loader's main movie, else its application object, goes into a new
    // holder; false (and nothing on stage) when it has neither.
    bool putOnStage(GameResourceLoaderBase *loader);
    // Takes the game out of the holder, unloads the main movie, drops both.
    void release();

    bool isReadyForScale() const { return m_readyForScale; }
    void setIsReadyForScale(bool ready);
    bool isStretch() const { return m_stretch; }
    void setIsStretch(bool stretch);

    // Scales now if ready: stretched or uniformly.
    void applyScale();
    // Uniform scaling now.
    void reScale();
    // The area's size changed.
    void relayout();

    State state() const { return m_state; }
    QQuickItem *gameHolder() const { return m_holder; }
    // The holder's horizontal and vertical scale (1, 1 before any).
    QPointF gameScale() const;
    qreal lastScale() const { return m_lastScale; }
    // The holder's size plus the description's container padding.
    QSizeF referenceSize() const;

private:
    void placeHolder(qreal sx, qreal sy);
    void scaled(qreal sx, qreal sy);

    QQuickItem *m_area = nullptr;
    Hooks m_hooks;
    State m_state = State::Empty;
    QPointer<QQuickItem> m_holder;
    HolderScale *m_holderScale = nullptr;
    QPointer<GameMovie> m_mainMovie;
    QPointer<QQuickItem> m_gameObject;
    qreal m_paddingH = 0;
    qreal m_paddingV = 0;
    qreal m_lastScale = 0;
    bool m_readyForScale = false;
    bool m_stretch = false;
};
