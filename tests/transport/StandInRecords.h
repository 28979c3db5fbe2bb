/*
 * Gives each record and enum class a wire name through its amfAlias class info, and gives the
 * records their fields as Qt properties made by the two field macros. Records nest through a typed
 * pointer, as a game response holds a balance and a jackpot, or through a QVariant that can hold
 * any record. registerStandInRecords() hands all the classes to the alias registry and must run
 * before a test encodes or decodes one of them.
 */
#pragma once

// Small stand-ins for the wire records, under the real aliases, so that
// the transport is tested on its own: the tests register these, never the
// real classes, and the bytes on the wire are the same.

#include "amf/ClassAliasRegistry.h"
#include "amf/DecimalAmount.h"
#include "amf/NamedEnum.h"
#include "amf/WireRecord.h"

#include <QPointer>

// QL_FIELD(int, bet, Bet) yields the property bet, the getter bet(), the setter setBet() and the
// member m_bet. The braces value-initialise the member, so a new record reads 0 for a number, a
// null QString or an invalid QVariant until it is set. The macro ends in a private section, which
// is why the classes below open a public one again for their constructors.
#define QL_FIELD(Type, name, Name)                                                                \
    Q_PROPERTY(Type name READ name WRITE set##Name)                                               \
public:                                                                                           \
    Type name() const { return m_##name; }                                                        \
    void set##Name(Type value) { m_##name = value; }                                              \
                                                                                                  \
private:                                                                                          \
    Type m_##name{};

// Holds a nested record without owning it: the setter neither sets a parent nor deletes the old
// value, so whoever creates the nested object must keep it alive. Once that object is destroyed
// the QPointer turns null, and the getter returns null instead of a dangling pointer. Nested types
// are declared before the records that use them.
#define QL_OBJECT_FIELD(Type, name, Name)                                                         \
    Q_PROPERTY(Type *name READ name WRITE set##Name)                                              \
public:                                                                                           \
    Type *name() const { return m_##name; }                                                       \
    void set##Name(Type *value) { m_##name = value; }                                             \
                                                                                                  \
private:                                                                                          \
    QPointer<Type> m_##name;

class StandInMethod : public NamedEnum
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "sylvara.client.Method")
    QL_NAMED_ENUM(StandInMethod)
public:
    static StandInMethod *const CLIENT_INFO, *const GET_BALANCE, *const GET_PAYTABLE_INFO,
        *const GET_DYNAMIC_HELP_INFO, *const GET_LAST_GAME, *const GET_NEXT_COMMAND, *const START_GAME,
        *const END_GAME, *const START_FEATURE, *const STEP_FEATURE, *const END_FEATURE;
};

class StandInJackpotAction : public NamedEnum
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "sylvara.client.JackpotAction")
    QL_NAMED_ENUM(StandInJackpotAction)
public:
    static StandInJackpotAction *const UPDATE, *const HIT;
};

class StandInBalanceType : public NamedEnum
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "core.client.api.BalanceType")
    QL_NAMED_ENUM(StandInBalanceType)
public:
    static StandInBalanceType *const GAME, *const ACCOUNT;
};

// The payload is a QVariant so that one message type can carry a plain value, a record or nothing
// at all.
class StandInMessage : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "sylvara.client.Message")
    QL_FIELD(QVariant, payload, Payload)
public:
    using WireRecord::WireRecord;
};

// An invocation is also a StandInMessage, so a qobject_cast to the base succeeds for both: code
// that tells them apart must try this type first. It inherits payload and adds the id that pairs a
// reply with its call.
class StandInMethodInvocation : public StandInMessage
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "sylvara.client.MethodInvocation")
    QL_OBJECT_FIELD(StandInMethod, method, Method)
    QL_FIELD(QString, requestId, RequestId)
public:
    using StandInMessage::StandInMessage;
};

class StandInInvocationError : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "sylvara.client.InvocationError")
    QL_FIELD(QString, code, Code)
    QL_FIELD(QString, message, Message)
public:
    using WireRecord::WireRecord;
};

class StandInBalance : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "sylvara.client.Balance")
    QL_FIELD(DecimalAmount, balance, Balance)
    QL_FIELD(QString, currency, Currency)
public:
    using WireRecord::WireRecord;
};

class StandInJackpot : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "sylvara.client.Jackpot")
    QL_OBJECT_FIELD(StandInJackpotAction, action, Action)
    QL_FIELD(DecimalAmount, amount, Amount)
    QL_FIELD(QString, currency, Currency)
    QL_FIELD(double, id, Id)
    QL_FIELD(QString, name, Name)
public:
    using WireRecord::WireRecord;
};

class StandInGameResponse : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "sylvara.client.GameResponse")
    QL_OBJECT_FIELD(StandInBalance, balance, Balance)
    QL_FIELD(QVariant, data, Data)
    QL_OBJECT_FIELD(StandInJackpot, jackpot, Jackpot)
public:
    using WireRecord::WireRecord;
};

class StandInPayment : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "sylvara.client.Payment")
    QL_FIELD(DecimalAmount, amount, Amount)
    QL_FIELD(QString, currency, Currency)
    QL_FIELD(QVariant, type, Type)
public:
    using WireRecord::WireRecord;
};

class StandInClientInfo : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "sylvara.client.ClientInfo")
    QL_FIELD(QString, data, Data)
public:
    using WireRecord::WireRecord;
};

// A game's own payload (betting parameters, an action): any record will do.
class StandInBettingParameters : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Betting_Parameters")
    QL_FIELD(int, bet, Bet)
public:
    using WireRecord::WireRecord;
};

class StandInLaunch : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "core.client.api.Launch")
    QL_FIELD(QString, content, Content)
    QL_FIELD(QString, type, Type)
public:
    using WireRecord::WireRecord;
};

// Kept apart from StandInBalance since both the alias and the fields differ: the sum is called
// amount here and balance there, and only this one has a type.
class StandInCoreBalance : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "core.client.api.Balance")
    QL_FIELD(DecimalAmount, amount, Amount)
    QL_FIELD(QString, currency, Currency)
    QL_OBJECT_FIELD(StandInBalanceType, type, Type)
public:
    using WireRecord::WireRecord;
};

class StandInCorePayment : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "core.client.api.Payment")
    QL_FIELD(QVariant, action, Action)
    QL_FIELD(DecimalAmount, amount, Amount)
    QL_FIELD(QString, currency, Currency)
    QL_FIELD(QVariant, state, State)
public:
    using WireRecord::WireRecord;
};

class StandInBalanceRequest : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "core.client.api.BalanceRequest")
    QL_FIELD(QVariantList, types, Types)
public:
    using WireRecord::WireRecord;
};

// Has the same single field as StandInClientInfo, but a class carries one amfAlias, so the second
// alias needs a class of its own.
class StandInCoreClientInfo : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "core.client.api.ClientInfo")
    QL_FIELD(QString, data, Data)
public:
    using WireRecord::WireRecord;
};

class StandInFault : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "core.client.api.Fault")
    QL_FIELD(QString, code, Code)
    QL_FIELD(QString, message, Message)
public:
    using WireRecord::WireRecord;
};

// A class added above must join this list too, or its alias stays unknown to the registry.
inline void registerStandInRecords()
{
    ClassAliasRegistry::registerBuiltins();
    ClassAliasRegistry::registerClasses<StandInMethod, StandInJackpotAction, StandInBalanceType, StandInMessage,
                                        StandInMethodInvocation, StandInInvocationError, StandInBalance,
                                        StandInJackpot, StandInGameResponse, StandInPayment, StandInClientInfo,
                                        StandInBettingParameters, StandInLaunch, StandInCoreBalance,
                                        StandInCorePayment, StandInBalanceRequest, StandInCoreClientInfo,
                                        StandInFault>();
}

// The parse result is dereferenced without a check, so the text must be a well-formed decimal such
// as 1234.56.
inline DecimalAmount amount(const char *text)
{
    return *DecimalAmount::parse(QString::fromLatin1(text));
}
