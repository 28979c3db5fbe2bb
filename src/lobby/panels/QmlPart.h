#pragma once

#include <QByteArray>
#include <QVariantMap>

class QQmlContext;
class QQuickItem;

namespace lobby {

// Makes one of the launcher's own parts (a start button, a progress panel, a
// ticket) from QML text in the given context, with its initial properties,
// under parent and owned by it. nullptr, logged, when the text does not make
// an item or there is no context.
QQuickItem *makeQmlPart(QQmlContext *context, const QByteArray &qml, QQuickItem *parent,
                        const QVariantMap &initial = {});

} // namespace lobby
