/*
 * Defines the constants of the test enumerations, registers the test classes and builds one filled
 * reply for the codec tests. Registration has to come before typed values are encoded or decoded,
 * since aliases are looked up in the registry.
 */
#include "AmfTestRecords.h"

#include "amf/ClassAliasRegistry.h"
#include "amf/FieldCoercion.h"

#include <limits>

QL_NAMED_ENUM_CONSTANT(TestMethod, CLIENT_INFO)
QL_NAMED_ENUM_CONSTANT(TestMethod, START_GAME)
QL_NAMED_ENUM_CONSTANT(TestMethod, END_GAME)
QL_NAMED_ENUM_CONSTANT(TestStatus, NOT_STARTED)
QL_NAMED_ENUM_CONSTANT(TestStatus, FINISHED)

QVariant TestJackpot::readField(const QMetaProperty &field, const QVariant &wire) const
{
    // NaN marks an id that was not a number, which 0 could not be told apart from; the other
    // fields keep the base rule.
    if (qstrcmp(field.name(), "id") == 0)
        return FieldCoercion::toReal(wire, std::numeric_limits<double>::quiet_NaN());
    return WireRecord::readField(field, wire);
}

void registerTestRecords()
{
    ClassAliasRegistry::registerClasses<DecimalAmount, TestMethod, TestStatus, TestMessage, TestInvocation,
                                        TestBalance, TestJackpot, TestBet, TestSlotBet, TestGameState, TestHistoryItem,
                                        TestGameResponse, TestAllKinds, TestNoAlias>();
}

static DecimalAmount dec(const char *text)
{
    // text must be a valid decimal, because the result of parse is dereferenced directly.
    return *DecimalAmount::parse(QString::fromLatin1(text));
}

// Builds the tree from the leaves up. Objects refer to one another by plain pointers, and each one
// made here has owner as its parent, so deleting owner frees the whole reply.
TestInvocation *makeStartGameReply(QObject *owner)
{
    auto *balance = new TestBalance(owner);
    balance->setBalance(dec("1234567.89"));
    balance->setCurrency(QStringLiteral("EUR"));

    auto *bet = new TestSlotBet(owner);
    bet->setDenom(dec("0.01"));
    bet->set_bet_per_line(5);
    bet->set_extra_bet(0.5);
    bet->set_num_of_lines(20);

    auto *item = new TestHistoryItem(owner);
    // A TestSlotBet in a field typed TestBet, so the reply also covers a subclass behind a base
    // pointer.
    item->set_betting_param(bet);
    item->set_features(new ArrayCollection(QVariantList{}, owner));
    item->set_status(TestStatus::FINISHED);
    auto *state = new TestGameState(owner);
    state->set_free_spins(12);
    state->set_multiplier(2.5);
    item->set_game_current_state(state);
    item->set_winLimit(dec("250000.00"));

    auto *jackpot = new TestJackpot(owner);
    jackpot->setAmount(dec("98765.43"));
    jackpot->setId(7);
    jackpot->setName(QStringLiteral("Grand Jackpot of the Evening"));
    jackpot->setCurrency(QStringLiteral("EUR"));

    auto *response = new TestGameResponse(owner);
    response->setBalance(balance);
    response->setData(item);
    response->setJackpot(jackpot);

    auto *reply = new TestInvocation(owner);
    reply->setPayload(QVariant::fromValue(response));
    reply->setMethod(TestMethod::START_GAME);
    reply->setRequestId(QStringLiteral("5F0B8C2A-7D43-4E19-9A6B-3C1D2E4F5A6B"));
    return reply;
}
