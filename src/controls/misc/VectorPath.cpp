/*
 * Parses path data into a painter path and draws it. Setting new data parses once and caches the
 * result, so repaints and style changes reuse it; parse() first splits the text into command
 * letters and numbers, then runs them as a small state machine with a current point. A command
 * short of numbers yields an empty path, which paint() skips.
 */
#include "VectorPath.h"

#include <QPainter>
#include <QRegularExpression>

VectorPath::VectorPath(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void VectorPath::setPathData(const QString &data)
{
    if (data == m_data)
        return;
    m_data = data;
    m_path = parse(data);
    update();
    Q_EMIT pathDataChanged();
}

void VectorPath::setFillColor(const QColor &c)
{
    m_fill = c;
    update();
    Q_EMIT styleChanged();
}

void VectorPath::setStrokeColor(const QColor &c)
{
    m_stroke = c;
    update();
    Q_EMIT styleChanged();
}

void VectorPath::setStrokeWidth(qreal w)
{
    m_strokeWidth = w;
    update();
    Q_EMIT styleChanged();
}

void VectorPath::setScaleToFit(bool on)
{
    m_scaleToFit = on;
    update();
    Q_EMIT styleChanged();
}

QPainterPath VectorPath::parse(const QString &data, bool *ok)
{
    // Separators simply fail to match and are skipped; "10-5" reads as 10 and -5, and ".5.5" as
    // 0.5 twice.
    static const QRegularExpression token(QStringLiteral("([MmLlHhVvCcQqZz])|(-?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)"));
    QList<QVariant> tokens;
    for (auto it = token.globalMatch(data); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedLength(1))
            tokens << QVariant(m.captured(1).at(0));
        else
            tokens << QVariant(m.captured(2).toDouble());
    }
    QPainterPath path;
    QPointF cur;
    QChar cmd;
    qsizetype i = 0;
    bool good = true;
    auto number = [&](qreal *out) {
        if (i >= tokens.size() || tokens[i].typeId() != QMetaType::Double)
            return false;
        *out = tokens[i++].toDouble();
        return true;
    };
    // Relative points are offset from cur, which is changed only after a whole segment is read.
    auto point = [&](QPointF *out, bool relative) {
        qreal x = 0, y = 0;
        if (!number(&x) || !number(&y))
            return false;
        *out = relative ? cur + QPointF(x, y) : QPointF(x, y);
        return true;
    };
    while (i < tokens.size() && good) {
        // A number here repeats the last command; without one, as at the start, the data is
        // rejected.
        if (tokens[i].typeId() == QMetaType::QChar)
            cmd = tokens[i++].toChar();
        else if (cmd.isNull())
            return ok ? (*ok = false, QPainterPath()) : QPainterPath();
        const bool rel = cmd.isLower();
        QPointF a, b, c;
        qreal v = 0;
        switch (cmd.toLower().unicode()) {
        case 'm':
            good = point(&a, rel);
            if (good) {
                path.moveTo(a);
                cur = a;
                cmd = rel ? QLatin1Char('l') : QLatin1Char('L'); // further pairs are lines
            }
            break;
        case 'l':
            good = point(&a, rel);
            if (good) {
                path.lineTo(a);
                cur = a;
            }
            break;
        case 'h':
            good = number(&v);
            if (good) {
                cur.setX(rel ? cur.x() + v : v);
                path.lineTo(cur);
            }
            break;
        case 'v':
            good = number(&v);
            if (good) {
                cur.setY(rel ? cur.y() + v : v);
                path.lineTo(cur);
            }
            break;
        case 'c':
            // All control points share one origin: from (10, 10), "c 0 5 5 10 10 10" ends at (20,
            // 20).
            good = point(&a, rel) && point(&b, rel) && point(&c, rel);
            if (good) {
                path.cubicTo(a, b, c);
                cur = c;
            }
            break;
        case 'q':
            good = point(&a, rel) && point(&b, rel);
            if (good) {
                path.quadTo(a, b);
                cur = b;
            }
            break;
        case 'z':
            path.closeSubpath();
            // Closing returns to the start of the subpath, so a following relative command counts
            // from there.
            cur = path.currentPosition();
            // Z takes no numbers: clearing the command makes a number right after it an error, not
            // an endless repeat of Z.
            cmd = QChar();
            break;
        default:
            good = false;
        }
    }
    if (ok)
        *ok = good;
    return good ? path : QPainterPath();
}

void VectorPath::paint(QPainter *painter)
{
    if (m_path.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_scaleToFit) {
        const QRectF bounds = m_path.boundingRect();
        if (bounds.width() > 0 && bounds.height() > 0) {
            // The bounds leave out the stroke, so half its width is kept free on each side.
            const qreal inset = m_strokeWidth / 2;
            // The smaller ratio keeps the proportions: bounds 20 by 10 in a 102 by 32 item with
            // stroke 2 give min(5, 3) = 3, drawn 60 by 30 from (1, 1).
            const qreal s = qMin((width() - 2 * inset) / bounds.width(), (height() - 2 * inset) / bounds.height());
            painter->translate(inset, inset);
            painter->scale(s, s);
            painter->translate(-bounds.topLeft());
        }
    }
    QPen pen(m_stroke, m_strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A cosmetic pen keeps the stroke at its set width instead of multiplying it by s.
    pen.setCosmetic(m_scaleToFit);
    painter->setPen(m_strokeWidth > 0 && m_stroke.alpha() > 0 ? pen : QPen(Qt::NoPen));
    painter->setBrush(m_fill);
    painter->drawPath(m_path);
}
