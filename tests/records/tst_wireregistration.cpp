// How the wire classes reach the alias table: the start-up registration
// enters every one, and a client's own short list enters its classes with
// the hooks that read them, whatever was entered before.

#include "RecordTestUtil.h"

#include "amf/ClassAliasRegistry.h"
#include "transport/ClientRegistration.h"
#include "sylvara/client/api/Method.h"

#include <QtTest>

namespace {

struct Hooks
{
    const void *create = nullptr;
    Externalizable *(*asExternalizable)(QObject *) = nullptr;
    QObject *(*readConstant)(Amf3Input &) = nullptr;
    SharedConstant *(*asSharedConstant)(QObject *) = nullptr;
    QVariant (*readValue)(Amf3Input &) = nullptr;
};

Hooks hooksOf(const QString &alias)
{
    const AliasEntry *entry = ClassAliasRegistry::find(alias);
    if (!entry)
        return {};
    return {entry->create ? &entry->create : nullptr, entry->asExternalizable, entry->readConstant,
            entry->asSharedConstant, entry->readValue};
}

// Every alias that the game-server, launch-channel, game-logic and replay
// families define, and the decimal amount.
const QStringList kEveryAlias = {
    "java.math.BigDecimal",
    "sylvara.client.Message", "sylvara.client.MethodInvocation", "sylvara.client.InvocationError",
    "sylvara.client.GameResponse", "sylvara.client.Balance", "sylvara.client.Jackpot", "sylvara.client.Payment",
    "sylvara.client.ClientInfo", "sylvara.client.Method", "sylvara.client.JackpotAction",
    "sylvara.client.PaymentType",
    "core.client.api.Launch", "core.client.api.Payment", "core.client.api.Balance", "core.client.api.BalanceRequest",
    "core.client.api.ClientInfo", "core.client.api.Fault", "core.client.api.PaymentAction",
    "core.client.api.PaymentState", "core.client.api.BalanceType",
    "logic.api.gamelogic.Betting_Parameters", "logic.api.gamelogic.slot.Slot_Betting_Parameters",
    "logic.api.gamelogic.Current_State", "logic.api.gamelogic.Action", "logic.api.gamelogic.Reaction",
    "logic.api.gamelogic.Init_Parameters", "logic.api.gamelogic.Feature_Step", "logic.api.gamelogic.Feature_State",
    "logic.api.gamelogic.FeatureStateWrapper", "logic.api.gamelogic.Game_Current_State",
    "logic.api.gamelogic.Game_History_Item", "logic.api.gamelogic.FeatureID", "logic.api.gamelogic.Feature_Status",
    "logic.api.gamelogic.Game_Status", "logic.api.gamereplay.Game_Command", "logic.api.gamereplay.CommandID",
};

const QStringList kEnumerations = {
    "sylvara.client.Method", "sylvara.client.JackpotAction", "sylvara.client.PaymentType",
    "core.client.api.PaymentAction", "core.client.api.PaymentState", "core.client.api.BalanceType",
    "logic.api.gamelogic.FeatureID", "logic.api.gamelogic.Feature_Status", "logic.api.gamelogic.Game_Status",
    "logic.api.gamereplay.CommandID",
};

QByteArray aliasBytes(const QByteArray &alias)
{
    return QByteArray(1, char(alias.size() << 1 | 1)) + alias;
}

} // namespace

class tst_WireRegistration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs first, before anything but the client's list is in the table.
    void clientListKeepsTheReadingHooks()
    {
        registerGameServerAliases();
        // Sealed, with no members: a Method must come as an externalizable body.
        QObject owner;
        const Amf3Decoded sealed = Amf3Reader::decode(hx("0a 03") + aliasBytes("sylvara.client.Method"), &owner);
        QVERIFY(!sealed);
        QVERIFY2(sealed.error.message.contains("externalizable"), qPrintable(sealed.error.message));
        // And a body naming a constant gives that very constant.
        const Amf3Decoded body = Amf3Reader::decode(hx("0a 07") + aliasBytes("sylvara.client.Method") + hx("06 11")
                                                        + "END_GAME",
                                                    &owner);
        QVERIFY2(body, qPrintable(body.error.message));
        QCOMPARE(body.value.value<QObject *>(), sylvara::client::Method::END_GAME);
        const Hooks method = hooksOf(QStringLiteral("sylvara.client.Method"));
        QVERIFY(method.readConstant && method.asExternalizable && method.asSharedConstant);
    }

    // Entering a class again, by any list, keeps the hooks it has.
    void reRegistrationKeepsHooks()
    {
        WireClassRegistration::registerAll();
        QHash<QString, Hooks> before;
        for (const QString &alias : kEveryAlias) {
            const Hooks h = hooksOf(alias);
            QVERIFY2(h.create || h.readValue, qPrintable(alias));
            if (alias != QLatin1String("java.math.BigDecimal"))
                QVERIFY2(h.asExternalizable, qPrintable(alias));
            if (kEnumerations.contains(alias))
                QVERIFY2(h.readConstant && h.asSharedConstant, qPrintable(alias));
            before.insert(alias, h);
        }
        registerGameServerAliases();
        WireClassRegistration::registerGameServerList();
        WireClassRegistration::registerLaunchChannelList();
        WireClassRegistration::registerAll();
        for (const QString &alias : kEveryAlias) {
            const Hooks h = hooksOf(alias);
            const Hooks &b = before[alias];
            QVERIFY2(h.asExternalizable == b.asExternalizable && h.readConstant == b.readConstant
                         && h.asSharedConstant == b.asSharedConstant && h.readValue == b.readValue,
                     qPrintable(alias));
        }
    }

    // The start-up registration enters the classes the two short lists leave out.
    void startUpRegistrationEntersEveryClass()
    {
        WireClassRegistration::registerAll();
        for (const QString &alias : kEveryAlias)
            QVERIFY2(ClassAliasRegistry::find(alias), qPrintable(alias));
        QObject owner;
        const Amf3Decoded error = Amf3Reader::decode(hx("0a 07") + aliasBytes("sylvara.client.InvocationError")
                                                         + hx("06 25") + "GLE_No_Default_Bet" + hx("01"),
                                                     &owner);
        QVERIFY2(error, qPrintable(error.error.message));
        QCOMPARE(error.value.value<QObject *>()->property("code").toString(), QStringLiteral("GLE_No_Default_Bet"));
        const Amf3Decoded launch = Amf3Reader::decode(hx("0a 07") + aliasBytes("core.client.api.Launch")
                                                          + hx("06 0b") + "x://y" + hx("01"),
                                                      &owner);
        QVERIFY2(launch, qPrintable(launch.error.message));
        QCOMPARE(launch.value.value<QObject *>()->property("content").toString(), QStringLiteral("x://y"));
    }
};

QTEST_GUILESS_MAIN(tst_WireRegistration)
#include "tst_wireregistration.moc"
