// Texts from a server, a link or a game description are shown as the
// characters they are, wherever the launcher shows one: a title or label
// that holds markup shows its tags, makes no link and fetches nothing it
// names. A real HTTP server on loopback counts what is asked of it.
#include "controls/QuickScene.h"
#include "controls/SkinnableComponent.h"

#include "support/QmlModules.h"
#include "support/TestHttpServer.h"

#include <QQuickItem>
#include <QtTest>

namespace {
// A fault text as a hostile server would word it.
QString hostileText(const TestHttpServer &server)
{
    return QStringLiteral("<h1>Big</h1><b>bold</b><img src=\"%1\"><a href=\"%2\">link</a>")
        .arg(server.url(QStringLiteral("/pixel.png")).toString(), server.url(QStringLiteral("/link")).toString());
}

QByteArray quoted(const QString &text)
{
    return QByteArray("\"") + text.toUtf8().replace('\\', "\\\\").replace('"', "\\\"") + '"';
}

// One transparent pixel, what a fetched picture would be.
const QByteArray Pixel = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
} // namespace

class TestServerText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void markupShowsAsWritten_data();
    void markupShowsAsWritten();
};

void TestServerText::initTestCase()
{
    QuickScene::registerTypes();
    registerQmlModules<QmlModule::PlatformCore, QmlModule::Lobby, QmlModule::Shell>();
}

void TestServerText::markupShowsAsWritten_data()
{
    // What holds the text (%1 is the text, quoted), how the launcher puts it
    // there, and the object name (or the control's skin part) of the label that shows it.
    QTest::addColumn<QByteArray>("scene");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("literal");

    // The fixture's own check: a label that does take markup fetches the picture.
    QTest::newRow("markup label (fixture check)")
        << QByteArray("Text { objectName: 'subject'; textFormat: Text.RichText; text: %1 }") << "subject" << false;
    QTest::newRow("window title")
        << QByteArray("WindowPanel { width: 1500; height: 160; title: %1 }") << "mbTitleLabel" << true;
    QTest::newRow("image button label") << QByteArray("ImageButton { width: 1500; height: 40; label: %1 }") << "labelDisplay" << true;
    QTest::newRow("start panel button label")
        << QByteArray("ImageButton { width: 1500; height: 40; label: %1\n"
                      "  skinClass: Qt.createComponent('qrc:/Quaylight/Controls/LauncherButtonSkin2.qml') }")
        << "labelDisplay" << true;
    QTest::newRow("cool button label")
        << QByteArray("ImageButton { width: 1500; height: 40; label: %1\n"
                      "  skinClass: Qt.createComponent('qrc:/Quaylight/Controls/CoolButtonSkin.qml') }")
        << "labelDisplay" << true;
    QTest::newRow("ticket") << QByteArray("import Quaylight.Lobby\nTicket { label: %1 }") << "ticketLabel" << true;
    QTest::newRow("shell message")
        << QByteArray("import Quaylight.Shell\nStatusMessage { width: 1500; visible: true; labelName: 'subject'\n"
                      "  Component.onCompleted: children[1].text = %1 }")
        << "subject" << true;
    QTest::newRow("server text") << QByteArray("ServerText { objectName: 'subject'; text: %1 }") << "subject" << true;
    QTest::newRow("server text asked for markup")
        << QByteArray("ServerText { objectName: 'subject'; text: %1; textFormat: Text.RichText }") << "subject" << true;
}

void TestServerText::markupShowsAsWritten()
{
    QFETCH(QByteArray, scene);
    QFETCH(QString, label);
    QFETCH(bool, literal);
    TestHttpServer server;
    server.route(QStringLiteral("/pixel.png"), TestHttpServer::Reply::ok(Pixel, "image/png"));
    server.route(QStringLiteral("/control.png"), TestHttpServer::Reply::ok(Pixel, "image/png"));
    QuickScene view(1600, 240);
    // As in the launcher, the server root is a place movies may fetch from.
    view.movies().setNetworkRoots({server.baseUrl()});
    const QString text = hostileText(server);

    QQuickItem *root = view.create(QString::fromUtf8(scene).arg(QString::fromUtf8(quoted(text))).toUtf8());
    QVERIFY2(root, qPrintable(view.lastError()));
    view.grab(QStringLiteral("servertext-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    auto *shown = root->objectName() == label ? root : root->findChild<QQuickItem *>(label);
    if (auto *control = qobject_cast<SkinnableComponent *>(root); control && !shown)
        shown = qobject_cast<QQuickItem *>(control->skinPart(label));
    QVERIFY(shown);
    QCOMPARE(shown->property("text").toString(), text);

    // A picture asked for after the label was drawn: once it is in, the
    // label's own picture would have been asked for too.
    QQuickItem *control = view.create(QStringLiteral("Image { source: '%1' }").arg(server.url(QStringLiteral("/control.png")).toString()).toUtf8());
    QVERIFY(control);
    QTRY_COMPARE_WITH_TIMEOUT(control->property("status").toInt(), 1, 10000); // Image.Ready
    QCoreApplication::processEvents();
    if (!literal) {
        QTRY_COMPARE_WITH_TIMEOUT(server.hits(QStringLiteral("/pixel.png")), 1, 10000);
        QVERIFY(!QuickScene::notLiteral(shown).isEmpty());
        return;
    }
    const QString reason = QuickScene::notLiteral(shown);
    QVERIFY2(reason.isEmpty(), qPrintable(reason));
    QCOMPARE(server.hits(QStringLiteral("/pixel.png")), 0);
    QCOMPARE(server.hits(QStringLiteral("/link")), 0);
}

QTEST_MAIN(TestServerText)
#include "tst_servertext.moc"
