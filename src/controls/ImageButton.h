#pragma once

#include "SkinnableComponent.h"

// A push button drawn from four state images. The skin state follows the
// pointer and the enabled flag ("up", "over", "down", "disabled"); each
// source goes to its image part whenever that part is there. A source is a
// URL text or image data (a QImage, a QPixmap, an encoded picture's bytes).
class ImageButton : public SkinnableComponent
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(QVariant idleSource READ idleSource WRITE setIdleSource NOTIFY sourcesChanged)
    Q_PROPERTY(QVariant overSource READ overSource WRITE setOverSource NOTIFY sourcesChanged)
    Q_PROPERTY(QVariant downSource READ downSource WRITE setDownSource NOTIFY sourcesChanged)
    Q_PROPERTY(QVariant disabledSource READ disabledSource WRITE setDisabledSource NOTIFY sourcesChanged)
    Q_PROPERTY(bool hovered READ isHovered NOTIFY pointerChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pointerChanged)
    QML_ELEMENT

public:
    explicit ImageButton(QQuickItem *parent = nullptr);
    ~ImageButton() override;

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QVariant idleSource() const { return m_sources.value(Idle); }
    void setIdleSource(const QVariant &source) { setSource(Idle, source); }
    QVariant overSource() const { return m_sources.value(Over); }
    void setOverSource(const QVariant &source) { setSource(Over, source); }
    QVariant downSource() const { return m_sources.value(Down); }
    void setDownSource(const QVariant &source) { setSource(Down, source); }
    QVariant disabledSource() const { return m_sources.value(Disabled); }
    void setDisabledSource(const QVariant &source) { setSource(Disabled, source); }
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

    // How often an image part was given a new source (a reload).
    int sourceLoads() const { return m_sourceLoads; }

Q_SIGNALS:
    void labelChanged();
    void sourcesChanged();
    void pointerChanged();
    void clicked();

protected:
    QStringList skinPartNames() const override;
    void partAdded(const QString &name, QObject *part) override;
    QString currentSkinState() const override;
    QUrl defaultSkinUrl() const override { return controlsQml(QStringLiteral("ImageButtonSkin.qml")); }
    // partAdded() hands a late skin its label and images; the size is the button's own.
    bool attachesSkinWhenShown() const override { return true; }

    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    enum Slot { Idle, Over, Down, Disabled };
    static QString partName(Slot slot);
    void setSource(Slot slot, const QVariant &source);
    void refresh(Slot slot);
    QUrl partSource(Slot slot);
    void withdrawData(Slot slot);

    QString m_label;
    QHash<int, QVariant> m_sources;
    QHash<int, QImage> m_images;  // image data not yet served
    QHash<int, QUrl> m_dataUrls;  // where image data is served
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_pressInside = false;
    int m_sourceLoads = 0;
};
