#pragma once

#include "ProgressBarPanelBase.h"

#include <QPointer>
#include <QUrl>

class ProgressBar;

// "gc-style": the hatch bar (range 0 to 1) under a hint text, over an
// optional background picture. A picture that fails to load is left out.
class ProgressBarPanel : public ProgressBarPanelBase
{
    Q_OBJECT
    Q_PROPERTY(QUrl backgroundSource READ backgroundSource WRITE setBackgroundSource NOTIFY backgroundSourceChanged)
    QML_ELEMENT

public:
    explicit ProgressBarPanel(QQuickItem *parent = nullptr);

    qreal progress() const override;
    void setProgress(qreal percent) override;

    QUrl backgroundSource() const { return m_backgroundSource; }
    void setBackgroundSource(const QUrl &source);

    ProgressBar *progressBar() const;
    // A style for the bar, kept until the bar is there.
    void setBarStyle(const QString &name, const QVariant &value);

Q_SIGNALS:
    void backgroundSourceChanged();

protected:
    QStringList skinPartNames() const override;
    QStringList requiredSkinParts() const override { return {QStringLiteral("progressBar")}; }
    void partAdded(const QString &name, QObject *part) override;
    QUrl defaultSkinUrl() const override { return lobbyQml(QStringLiteral("ProgressBarPanelSkin.qml")); }

private:
    QUrl m_backgroundSource;
    QVariantMap m_barStyles;
    qreal m_pending = 0; // kept until the bar is there
};
