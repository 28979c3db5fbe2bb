/*
 * Declares a progress panel whose values live in the panel and are mirrored to a bar supplied by
 * the skin. The public source and margin setters all go through setSource() and setMargin(), which
 * store the value and forward it when the bar is present.
 */
#pragma once

#include "ProgressBarPanelBase.h"

#include <QUrl>

class ProgressBar2;

// "ex-style": the three-piece bar from three outside movies. The percentage
// goes to the bar unchanged; the bar's range is 0 to 100 here so that it is
// full at 100 percent.
class ProgressBar2Panel : public ProgressBarPanelBase
{
    Q_OBJECT
    Q_PROPERTY(QString progressBarTrackSource READ progressBarTrackSource WRITE setProgressBarTrackSource NOTIFY sourcesChanged)
    Q_PROPERTY(QString progressBarTailSource READ progressBarTailSource WRITE setProgressBarTailSource NOTIFY sourcesChanged)
    Q_PROPERTY(QString progressBarHeadSource READ progressBarHeadSource WRITE setProgressBarHeadSource NOTIFY sourcesChanged)
    QML_ELEMENT

public:
    static constexpr qreal kMaximum = 100;

    explicit ProgressBar2Panel(QQuickItem *parent = nullptr);

    qreal progress() const override;
    void setProgress(qreal percent) override;

    // The source getters answer from the stored values, so they work before the bar exists.
    QString progressBarTrackSource() const { return m_sources[Track].toString(); }
    void setProgressBarTrackSource(const QString &source) { setSource(Track, source); }
    QString progressBarTailSource() const { return m_sources[Tail].toString(); }
    void setProgressBarTailSource(const QString &source) { setSource(Tail, source); }
    QString progressBarHeadSource() const { return m_sources[Head].toString(); }
    void setProgressBarHeadSource(const QString &source) { setSource(Head, source); }
    // The bar's "marginLeft" and "marginRight" styles.
    void setProgressBarMarginLeft(int margin) { setMargin(QStringLiteral("marginLeft"), margin); }
    void setProgressBarMarginRight(int margin) { setMargin(QStringLiteral("marginRight"), margin); }

    ProgressBar2 *progressBar() const;

Q_SIGNALS:
    // Shared by the three source properties, so a change to one makes bindings on the others
    // evaluate again.
    void sourcesChanged();

protected:
    QStringList skinPartNames() const override { return {QStringLiteral("progressBar")}; }
    // The bar is the skin's only named part, and it is required.
    QStringList requiredSkinParts() const override { return skinPartNames(); }
    void partAdded(const QString &name, QObject *part) override;
    QUrl defaultSkinUrl() const override { return lobbyQml(QStringLiteral("ProgressBar2PanelSkin.qml")); }

private:
    // The values index m_sources, so a new piece needs a larger array and a line in applyTo().
    enum Piece { Track, Tail, Head };
    void setSource(Piece piece, const QString &source);
    void setMargin(const QString &style, int margin);
    void applyTo(ProgressBar2 *bar) const;

    QUrl m_sources[3];
    // Keyed by style name, so a later margin replaces the earlier one for the same side.
    QVariantMap m_margins;
    // The last percentage set, given to the bar when it is added.
    qreal m_pending = 0;
};
