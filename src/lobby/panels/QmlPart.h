#pragma once

#include <QUrl>
#include <QVariantMap>

class QQmlContext;
class QQuickItem;

namespace lobby {

// Makes one of the launcher's own parts (a start button, a progress panel, a
// ticket) from its QML file in the given context, with its initial
// properties, under parent and owned by it. nullptr, logged, when the file
// does not make an item or there is no context.
QQuickItem *makeQmlPart(QQmlContext *context, const QUrl &source, QQuickItem *parent,
                        const QVariantMap &initial = {});

} // namespace lobby
