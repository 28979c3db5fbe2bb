// How the wire classes reach the alias table: the start-up registration
// enters every one, and a client's own short list enters its classes with
// the hooks that read them, whatever was entered before.

#include "RecordTestUtil.h"

#include "amf/ClassAliasRegistry.h"
#include "transport/ClientRegistration.h"
#include "sylvara/client/api/Method.h"

#include <QtTest>

namespace {

// A snapshot of one alias entry, taken so that the entry can be compared before and after a second
// registration. The defaults are all null, which also stands for an alias that is not in the
// table.
struct Hooks
{
    // Holds the address of the entry's member and not its value, so it only tells whether one is
    // set. It is left out of the before and after comparison.
    const void *create = nullptr;
    Externalizable *(*asExternalizable)(QObject *) = nullptr;
    QObject *(*readConstant)(Amf3Input &) = nullptr;
    SharedConstant *(*asSharedConstant)(QObject *) = nullptr;
    QVariant (*readValue)(Amf3Input &) = nullptr;
};

Hooks hooksOf(const QString &alias)
{
    const AliasEntry *entry = ClassAliasRegistry::find(alias);
    // An unknown alias gives empty hooks, so the checks on them fail with the alias name instead
    // of dereferencing null.
    if (!entry)
        return {};
    return {entry->create ? &entry->create : nullptr, entry->asExternalizable, entry->readConstant,
            entry->asSharedConstant, entry->readValue};
}

// Every alias that the game-server, launch-channel, game-logic and replay
// families define, and the decimal amount.
const QStringList kEveryAlias = {
    QStringLiteral("java.math.BigDecimal"),
    QStringLiteral("sylvara.client.Message"),
    QStringLiteral("sylvara.client.MethodInvocation"),
    QStringLiteral("sylvara.client.InvocationError"),
    QStringLiteral("sylvara.client.GameResponse"),
    QStringLiteral("sylvara.client.Balance"),
    QStringLiteral("sylvara.client.Jackpot"),
    QStringLiteral("sylvara.client.Payment"),
    QStringLiteral("sylvara.client.ClientInfo"),
    QStringLiteral("sylvara.client.Method"),
    QStringLiteral("sylvara.client.JackpotAction"),
    QStringLiteral("sylvara.client.PaymentType"),
    QStringLiteral("core.client.api.Launch"),
    QStringLiteral("core.client.api.Payment"),
    QStringLiteral("core.client.api.Balance"),
    QStringLiteral("core.client.api.BalanceRequest"),
    QStringLiteral("core.client.api.ClientInfo"),
    QStringLiteral("core.client.api.Fault"),
    QStringLiteral("core.client.api.PaymentAction"),
    QStringLiteral("core.client.api.PaymentState"),
    QStringLiteral("core.client.api.BalanceType"),
    QStringLiteral("logic.api.gamelogic.Betting_Parameters"),
    QStringLiteral("logic.api.gamelogic.slot.Slot_Betting_Parameters"),
    QStringLiteral("logic.api.gamelogic.Current_State"),
    QStringLiteral("logic.api.gamelogic.Action"),
    QStringLiteral("logic.api.gamelogic.Reaction"),
    QStringLiteral("logic.api.gamelogic.Init_Parameters"),
    QStringLiteral("logic.api.gamelogic.Feature_Step"),
    QStringLiteral("logic.api.gamelogic.Feature_State"),
    QStringLiteral("logic.api.gamelogic.FeatureStateWrapper"),
    QStringLiteral("logic.api.gamelogic.Game_Current_State"),
    QStringLiteral("logic.api.gamelogic.Game_History_Item"),
    QStringLiteral("logic.api.gamelogic.FeatureID"),
    QStringLiteral("logic.api.gamelogic.Feature_Status"),
    QStringLiteral("logic.api.gamelogic.Game_Status"),
    QStringLiteral("logic.api.gamereplay.Game_Command"),
    QStringLiteral("logic.api.gamereplay.CommandID"),
};

// The subset of kEveryAlias whose values are shared constants. These must also have the hooks that
// read a constant by name and hand out the one shared object; a new enumeration belongs in both
// lists.
const QStringList kEnumerations = {
    QStringLiteral("sylvara.client.Method"),           QStringLiteral("sylvara.client.JackpotAction"),
    QStringLiteral("sylvara.client.PaymentType"),      QStringLiteral("core.client.api.PaymentAction"),
    QStringLiteral("core.client.api.PaymentState"),    QStringLiteral("core.client.api.BalanceType"),
    QStringLiteral("logic.api.gamelogic.FeatureID"),   QStringLiteral("logic.api.gamelogic.Feature_Status"),
    QStringLiteral("logic.api.gamelogic.Game_Status"), QStringLiteral("logic.api.gamereplay.CommandID"),
};

QByteArray aliasBytes(const QByteArray &alias)
{
    // An AMF3 inline string starts with its length shifted left by one with the low bit set. For
    // the 21 bytes of "sylvara.client.Method" that is 21 * 2 + 1 = 43. One such byte covers
    // lengths up to 63, enough for the aliases above.
    return QByteArray(1, char(alias.size() << 1 | 1)) + alias;
}

} // namespace

// Qt Test runs the slots in the order they are declared. The first one depends on that, since the
// alias table is shared by the whole process and the later slots fill it with registerAll().
class tst_WireRegistration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs first, before anything but the client's list is in the table.
    void clientListKeepsTheReadingHooks()
    {
        // Only the client's short list is entered here. A registerAll() before this point would
        // supply the hooks by itself and the test would prove nothing about the list.
        registerGameServerAliases();
        // Sealed, with no members: a Method must come as an externalizable body.
        QObject owner;
        const Amf3Decoded sealed = Amf3Reader::decode(hx("0a 03") + aliasBytes("sylvara.client.Method"), &owner);
        QVERIFY(!sealed);
        // The reason is checked too, so a decode that fails for some other cause, such as an
        // unknown alias, does not pass.
        QVERIFY2(sealed.error.message.contains(QLatin1String("externalizable")), qPrintable(sealed.error.message));
        // And a body naming a constant gives that very constant.
        const Amf3Decoded body = Amf3Reader::decode(hx("0a 07") + aliasBytes("sylvara.client.Method") + hx("06 11")
                                                        + "END_GAME",
                                                    &owner);
        QVERIFY2(body, qPrintable(body.error.message));
        // Compares pointers: the decoded value must be the shared constant itself, not an equal
        // object, or comparisons by identity elsewhere would fail.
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
            // An entry makes its value either through create or, for a type read straight into a
            // QVariant, through readValue; one of the two has to be there.
            QVERIFY2(h.create || h.readValue, qPrintable(alias));
            // The decimal amount is a value and not a QObject record, so it has no conversion to
            // an externalizable.
            if (alias != QLatin1String("java.math.BigDecimal"))
                QVERIFY2(h.asExternalizable, qPrintable(alias));
            if (kEnumerations.contains(alias))
                QVERIFY2(h.readConstant && h.asSharedConstant, qPrintable(alias));
            before.insert(alias, h);
        }
        // Enters the same classes again through each list in turn, the short ones first and the
        // full one last, so an entry that drops a hook would show up in the comparison below.
        registerGameServerAliases();
        WireClassRegistration::registerGameServerList();
        WireClassRegistration::registerLaunchChannelList();
        WireClassRegistration::registerAll();
        for (const QString &alias : kEveryAlias) {
            const Hooks h = hooksOf(alias);
            const Hooks &b = before[alias];
            // The function pointers must be identical, not merely set. The create address is not
            // compared, as it points into the table entry.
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
        // After the alias comes the body: a string of 18 characters, whose header byte 0x25 is 18
        // * 2 + 1, and then a null. Reading it back shows that the entry works and does not just
        // exist.
        const Amf3Decoded error = Amf3Reader::decode(hx("0a 07") + aliasBytes("sylvara.client.InvocationError")
                                                         + hx("06 25") + "GLE_No_Default_Bet" + hx("01"),
                                                     &owner);
        QVERIFY2(error, qPrintable(error.error.message));
        QCOMPARE(error.value.value<QObject *>()->property("code").toString(), QStringLiteral("GLE_No_Default_Bet"));
        // The same shape with a string of 5 characters: 0x0b is 5 * 2 + 1.
        const Amf3Decoded launch = Amf3Reader::decode(hx("0a 07") + aliasBytes("core.client.api.Launch")
                                                          + hx("06 0b") + "x://y" + hx("01"),
                                                      &owner);
        QVERIFY2(launch, qPrintable(launch.error.message));
        QCOMPARE(launch.value.value<QObject *>()->property("content").toString(), QStringLiteral("x://y"));
    }
};

// Decoding needs no window system, so a core application is enough.
QTEST_GUILESS_MAIN(tst_WireRegistration)
#include "tst_wireregistration.moc"
