#pragma once

#include "controls/SkinnableComponent.h"

// The progress display of the start panel. The base shows nothing measured:
// progress reads 0 and writing it does nothing; each style overrides both.
class ProgressBarPanelBase : public SkinnableComponent
{
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    QML_ELEMENT

public:
    explicit ProgressBarPanelBase(QQuickItem *parent = nullptr);

    // A percentage, 0 to 100 (more where the loader's own figure passes it).
    virtual qreal progress() const { return 0; }
    virtual void setProgress(qreal percent) { Q_UNUSED(percent); }

Q_SIGNALS:
    void progressChanged();

protected:
    static QUrl lobbyQml(const QString &file);
};
