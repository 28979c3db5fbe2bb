/*
 * Builds items from QML text inside a window drawn in software and turns that window into images.
 * The constructor registers the types before it makes the window, create() hangs each root item
 * under the window's content item, and grab() shows the window the first time it is needed.
 * Created objects are remembered through guarded pointers, so the destructor can delete them while
 * the engine and the window still exist.
 */
#include "QuickScene.h"
#include "support/QmlModules.h"

#include <QDir>
#include <QFontMetricsF>
#include <QSGRendererInterface>
#include <QtTest>

QuickScene::QuickScene(int width, int height)
{
    registerTypes();
    // The scene's own documents are the launcher's here.
    m_movies.policy().setLauncherResourceRoots({QStringLiteral("/Quaylight/"), QStringLiteral("/ql-test/")});
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(width, height);
    m_window->setColor(QColor(0x20, 0x24, 0x2b));
}

QuickScene::~QuickScene()
{
    // A guarded pointer is null once its object has gone, for example with its parent, and
    // deleting null does nothing.
    for (const auto &object : std::as_const(m_objects))
        delete object.data();
    m_window.reset();
}

void QuickScene::registerTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Qt wants the graphics API chosen before the first window starts its scene graph, hence the
    // call ahead of any QQuickWindow here.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    registerQmlModules<QmlModule::Platform, QmlModule::Controls>();
}

QQuickItem *QuickScene::create(const QByteArray &body)
{
    QQmlComponent component(engine());
    component.setData("import QtQuick\nimport Quaylight.Controls\n" + body,
                      QUrl(QStringLiteral("qrc:/ql-test/Scene.qml")));
    QObject *object = component.create();
    if (!object) {
        m_error = component.errorString();
        qWarning().noquote() << "Scene failed:" << m_error;
        return nullptr;
    }
    m_objects << object;
    auto *item = qobject_cast<QQuickItem *>(object);
    // A root that is no item stays owned by the scene, but the caller gets null and lastError() is
    // not set.
    if (item)
        item->setParentItem(m_window->contentItem());
    return item;
}

QImage QuickScene::grab(const QString &name)
{
    if (!m_window->isVisible()) {
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("The test window was not exposed");
    }
    const QImage image = m_window->grabWindow();
    if (!name.isEmpty()) {
        const QString dir = qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath());
        QDir().mkpath(dir);
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    return image;
}

QString QuickScene::notLiteral(QQuickItem *text)
{
    if (!text)
        return QStringLiteral("no text item");
    const QString shown = text->property("text").toString();
    const qreal expected = QFontMetricsF(text->property("font").value<QFont>()).horizontalAdvance(shown);
    const qreal natural = text->implicitWidth();
    // The tolerance is 3 px or 3 %, whichever is larger: 3 px for a 50 px text, 6 px for a 200 px
    // one.
    if (qAbs(natural - expected) > qMax<qreal>(3, expected * 0.03))
        return QStringLiteral("laid out %1 px wide, the characters take %2 px").arg(natural).arg(expected);
    for (qreal x = 0; x < text->width(); x += 2) {
        QString link;
        QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, text->height() / 2));
        if (!link.isEmpty())
            return QStringLiteral("a link to %1 at x = %2").arg(link).arg(x);
    }
    return {};
}
