#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The style declaration every tooltip of the skins reads: made by the first
// declare(); until then the skins keep their style's own tooltip look. One
// declaration per process; each engine's singleton follows it.
class ToolTipStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool declared READ isDeclared NOTIFY changed)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY changed)
    Q_PROPERTY(qreal backgroundAlpha READ backgroundAlpha NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius NOTIFY changed)
    Q_PROPERTY(int fontSize READ fontSize NOTIFY changed)

public:
    explicit ToolTipStyle(QObject *parent = nullptr);

    struct Declaration
    {
        bool declared = false;
        QColor backgroundColor;
        qreal backgroundAlpha = 1;
        QColor color;
        qreal cornerRadius = 0;
        int fontSize = 0;
    };
    static Declaration declaration();
    static void declare(const QColor &background, qreal backgroundAlpha, const QColor &color, qreal cornerRadius,
                        int fontSize);

    bool isDeclared() const { return declaration().declared; }
    QColor backgroundColor() const { return declaration().backgroundColor; }
    qreal backgroundAlpha() const { return declaration().backgroundAlpha; }
    QColor color() const { return declaration().color; }
    qreal cornerRadius() const { return declaration().cornerRadius; }
    int fontSize() const { return declaration().fontSize; }

Q_SIGNALS:
    void changed();
};
