/*
 * Creates one QML item in a single call and ties it to its parent both as QObject child and as
 * visual child.
 */
#include "QmlPart.h"

#include "lobby/LobbyLogging.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace lobby {

QQuickItem *makeQmlPart(QQmlContext *context, const QUrl &source, QQuickItem *parent, const QVariantMap &initial)
{
    QQmlEngine *engine = context ? context->engine() : nullptr;
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, source, QQmlComponent::PreferSynchronous);
    QObject *object = component.createWithInitialProperties(initial, context);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qCWarning(lcLobby) << "Launcher part failed:" << component.errorString();
        // A root object that is no item was still created and has no owner yet; deleting null does
        // nothing.
        delete object;
        return nullptr;
    }
    // Keeps the QML garbage collector from destroying an item that C++ holds.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(parent);
    item->setParentItem(parent);
    return item;
}

} // namespace lobby
