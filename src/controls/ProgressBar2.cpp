/*
 * Lays out a progress bar from three movies. Each source is stored and passed to its view when the
 * part exists, or from partAdded when it comes later. As each movie reports init, pieceLoaded
 * places the pieces again, since their content sizes enter the arithmetic. Later values go through
 * setValue, which places them at once.
 */
#include "ProgressBar2.h"

#include "media/MovieView.h"

#include "platform/ProgressEvent.h"

#include <cmath>

namespace {
const QString Track = QStringLiteral("trackSwf");
const QString Tail = QStringLiteral("tailSwf");
const QString Head = QStringLiteral("headSwf");
}

// With value 0.5 of 1, width 200, margins of 10, a head 20 wide and 10 high and a track 30 high, f
// is 0.5: headLeft is 0.5 * 180 - 10 + 10 = 90, headTop is 10 and tailWidth is 100, the centre of
// the head.
ProgressBar2::Placement ProgressBar2::place(qreal value, qreal maximum, qreal width, qreal mL, qreal mR,
                                            qreal headWidth, qreal trackHeight, qreal headHeight)
{
    Placement p;
    if (maximum == 0 || !std::isfinite(value / maximum))
        return p;
    const qreal f = value / maximum;
    const qreal half = headWidth / 2;
    p.placed = true;
    p.headLeft = f * (width - (mL + mR)) - half + mL;
    p.headTop = (trackHeight - headHeight) / 2;
    p.tailWidth = p.headLeft + half;
    return p;
}

ProgressBar2::ProgressBar2(QQuickItem *parent)
    : RangeControl(parent)
{
}

QStringList ProgressBar2::skinPartNames() const
{
    return {Track, Tail, Head, QStringLiteral("tail"), QStringLiteral("head")};
}

QStringList ProgressBar2::requiredSkinParts() const
{
    // The "head" group is named as a part but not required; placement moves the head movie itself.
    return {Track, Tail, Head, QStringLiteral("tail")};
}

void ProgressBar2::setTrackSource(const QUrl &source)
{
    m_trackSource = source;
    refresh(Track, source);
    Q_EMIT sourcesChanged();
}

void ProgressBar2::setTailSource(const QUrl &source)
{
    m_tailSource = source;
    refresh(Tail, source);
    Q_EMIT sourcesChanged();
}

void ProgressBar2::setHeadSource(const QUrl &source)
{
    m_headSource = source;
    refresh(Head, source);
    Q_EMIT sourcesChanged();
}

void ProgressBar2::setEventSource(EventDispatcher *source)
{
    if (m_progress.setSource(source))
        Q_EMIT eventSourceChanged();
}

void ProgressBar2::setValue(qreal value)
{
    // Only the upper end is limited here, and the limited value is used for both the range and the
    // placement.
    if (value > maximum())
        value = maximum();
    RangeControl::setValue(value);
    placeHeadAndTail(value);
}

void ProgressBar2::cleanUp()
{
    for (const QString &part : {Track, Tail, Head}) {
        if (MovieView *v = view(part)) {
            v->unloadAndStop();
            // The stored sources stay as they were, so setting the same URL again afterwards
            // differs from the view's empty one and loads the movie.
            v->setSource(QUrl());
            v->validateNow();
        }
    }
}

MovieView *ProgressBar2::view(const QString &part) const
{
    return qobject_cast<MovieView *>(skinPart(part));
}

void ProgressBar2::refresh(const QString &part, const QUrl &source)
{
    MovieView *v = view(part);
    // A view that already has this source is not loaded again.
    if (!v || v->source() == source)
        return;
    v->setSource(source);
    v->validateNow();
}

void ProgressBar2::partAdded(const QString &name, QObject *part)
{
    RangeControl::partAdded(name, part);
    auto *v = qobject_cast<MovieView *>(part);
    if (!v)
        return;
    // Connected before refresh, so an init raised while the source is being set is not missed.
    connect(v, &MovieView::init, this, [this, name] { pieceLoaded(name); });
    if (name == Track)
        refresh(name, m_trackSource);
    else if (name == Tail)
        refresh(name, m_tailSource);
    else if (name == Head)
        refresh(name, m_headSource);
}

void ProgressBar2::pieceLoaded(const QString &part)
{
    if (part == Track) {
        MovieView *track = view(Track);
        // The track's content fixes the control's size, and this must come before the placement,
        // which reads width().
        setSize(QSizeF(track->contentWidth(), track->contentHeight()));
    }
    placeHeadAndTail(pendingValue());
}

void ProgressBar2::placeHeadAndTail(qreal value)
{
    MovieView *track = view(Track);
    MovieView *head = view(Head);
    // Both movies are needed for their sizes; until both views exist nothing moves.
    if (!track || !head)
        return;
    const Placement p = place(value, maximum(), width(), styleNumber(QStringLiteral("marginLeft"), 0),
                              styleNumber(QStringLiteral("marginRight"), 0), head->contentWidth(),
                              track->contentHeight(), head->contentHeight());
    // The head and tail keep their last places, and placed() is not emitted.
    if (!p.placed)
        return;
    head->setPosition(QPointF(p.headLeft, p.headTop));
    if (auto *tail = qobject_cast<QQuickItem *>(skinPart(QStringLiteral("tail"))))
        tail->setWidth(p.tailWidth);
    Q_EMIT placed();
}
