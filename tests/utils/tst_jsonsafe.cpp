#include "utils/JsonSafe.h"
#include "utils/LauncherParams.h"

#include <QJsonDocument>
#include <QtTest>

class tst_JsonSafe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonSafeLeavesInProcessObjectsOut();
};

void tst_JsonSafe::jsonSafeLeavesInProcessObjectsOut()
{
    QObject storage;
    LauncherParams params(QJsonDocument::fromJson(R"({"a":"x","airAppConfig":{"locale":"en_US"}})").toVariant().toMap());
    params.setValue(QStringLiteral("gameConfStorage"), QVariant::fromValue<QObject *>(&storage));
    QVariantMap nested = params.value(QStringLiteral("airAppConfig")).toMap();
    nested.insert(QStringLiteral("obj"), QVariant::fromValue<QObject *>(&storage));
    params.setValue(QStringLiteral("airAppConfig"), nested);

    const QVariantMap back = utils::jsonSafe(params.toVariantMap()).toMap();
    QCOMPARE(back.value(QStringLiteral("a")).toString(), QStringLiteral("x"));
    QVERIFY(!back.contains(QStringLiteral("gameConfStorage")));
    QCOMPARE(back.value(QStringLiteral("airAppConfig")).toMap().keys(), QStringList{QStringLiteral("locale")});
}

QTEST_GUILESS_MAIN(tst_JsonSafe)
#include "tst_jsonsafe.moc"
