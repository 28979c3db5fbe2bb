/*
 * Declares records whose Q_PROPERTY entries name the fields that travel and whose amfAlias class
 * info gives the name on the wire. Fields are written base class first and then by name within a
 * class, so the order of the declarations here does not set the byte order. Enumeration constants
 * are shared objects that records point to, and records point to one another without owning the
 * target. Renaming a property or an alias changes the bytes that the codec tests expect.
 */
#pragma once

// Small records and enumerations shaped like the game-server ones, so the
// codec is tested (and benchmarked) without the real record classes.

#include "amf/ArrayCollection.h"
#include "amf/DecimalAmount.h"
#include "amf/NamedEnum.h"
#include "amf/WireRecord.h"

#include <QVariant>

// An enumeration whose values are single shared objects, so two values are compared by pointer.
// Its body on the wire is the constant's name as a string, for example "END_GAME", and an unknown
// name makes the decoder fail.
class TestMethod : public NamedEnum
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.Method")
    QL_NAMED_ENUM(TestMethod)
public:
    // The pointer is const, not the object. The matching QL_NAMED_ENUM_CONSTANT entry in the
    // source file defines it, so a new constant needs both.
    static TestMethod *const CLIENT_INFO;
    static TestMethod *const START_GAME;
    static TestMethod *const END_GAME;
};

// A second enumeration, used as a field of TestHistoryItem and on its own in lists. Its constants
// have no parent, so deleting the owner of a decoded record leaves them alive.
class TestStatus : public NamedEnum
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.Status")
    QL_NAMED_ENUM(TestStatus)
public:
    static TestStatus *const NOT_STARTED;
    static TestStatus *const FINISHED;
};

// Generates a getter, a setter and a value-initialised member, so numbers start at 0 and flags at
// false. It leaves the class in its private section, which is why a "public:" follows the last
// use. The Q_PROPERTY is written separately with the same names, and Type must not contain a bare
// comma, which would split the macro argument.
#define QL_TEST_FIELD(Type, name, setter)                                                         \
public:                                                                                           \
    Type name() const { return m_##name; }                                                        \
    void setter(const Type &value) { m_##name = value; }                                          \
                                                                                                  \
private:                                                                                          \
    Type m_##name{};

// Its payload is a QVariant and can hold any value, another record or even the message itself,
// which the nesting, table and cycle tests rely on. An unset payload is written as null.
class TestMessage : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.Message")
    Q_PROPERTY(QVariant payload READ payload WRITE setPayload)
    QL_TEST_FIELD(QVariant, payload, setPayload)
public:
    using WireRecord::WireRecord;
};

// Adds two fields to the message. The wire order is payload, method, requestId: the base's field
// first, then these two by name, although requestId is declared first.
class TestInvocation : public TestMessage
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.MethodInvocation")
    Q_PROPERTY(QString requestId READ requestId WRITE setRequestId)
    Q_PROPERTY(TestMethod *method READ method WRITE setMethod)
    QL_TEST_FIELD(QString, requestId, setRequestId)
public:
    using TestMessage::TestMessage;
    // Returns the shared constant itself, or null when no method was set; the record does not own
    // it.
    TestMethod *method() const { return m_method; }
    void setMethod(TestMethod *m) { m_method = m; }

private:
    TestMethod *m_method = nullptr;
};

// Goes on the wire as balance, then currency, the reverse of the declarations. The reference tests
// use it because it holds both a decimal and a string that can repeat.
class TestBalance : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.Balance")
    Q_PROPERTY(QString currency READ currency WRITE setCurrency)
    Q_PROPERTY(DecimalAmount balance READ balance WRITE setBalance)
    QL_TEST_FIELD(QString, currency, setCurrency)
    QL_TEST_FIELD(DecimalAmount, balance, setBalance)
public:
    using WireRecord::WireRecord;
};

// Shows a record that overrides how one field is read. The id is a double rather than an int so
// that it can hold NaN.
class TestJackpot : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.Jackpot")
    Q_PROPERTY(DecimalAmount amount READ amount WRITE setAmount)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency)
    Q_PROPERTY(double id READ id WRITE setId)
    Q_PROPERTY(QString name READ name WRITE setName)
    QL_TEST_FIELD(DecimalAmount, amount, setAmount)
    QL_TEST_FIELD(QString, currency, setCurrency)
    QL_TEST_FIELD(double, id, setId)
    QL_TEST_FIELD(QString, name, setName)
public:
    using WireRecord::WireRecord;

protected:
    // The id has its own rule: anything but a number reads NaN.
    QVariant readField(const QMetaProperty &field, const QVariant &wire) const override;
};

// Base of TestSlotBet; its denom comes before the subclass's fields whatever their names.
class TestBet : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.Bet")
    Q_PROPERTY(DecimalAmount denom READ denom WRITE setDenom)
    QL_TEST_FIELD(DecimalAmount, denom, setDenom)
public:
    using WireRecord::WireRecord;
};

// A subclass: the base's field first, then its own in name order.
class TestSlotBet : public TestBet
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.slot.SlotBet")
    Q_PROPERTY(int num_of_lines READ num_of_lines WRITE set_num_of_lines)
    Q_PROPERTY(double extra_bet READ extra_bet WRITE set_extra_bet)
    Q_PROPERTY(int bet_per_line READ bet_per_line WRITE set_bet_per_line)
    QL_TEST_FIELD(int, num_of_lines, set_num_of_lines)
    QL_TEST_FIELD(double, extra_bet, set_extra_bet)
    QL_TEST_FIELD(int, bet_per_line, set_bet_per_line)
public:
    using TestBet::TestBet;
};

// One int and one double field, so the sample reply carries both number forms inside a nested
// record.
class TestGameState : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.GameState")
    Q_PROPERTY(int free_spins READ free_spins WRITE set_free_spins)
    Q_PROPERTY(double multiplier READ multiplier WRITE set_multiplier)
    QL_TEST_FIELD(int, free_spins, set_free_spins)
    QL_TEST_FIELD(double, multiplier, set_multiplier)
public:
    using WireRecord::WireRecord;
};

// Mixes pointers to records, a collection and an enumeration with a decimal held by value. The
// pointers may be null; whoever makes the targets gives them a parent that outlives their use
// here.
class TestHistoryItem : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.HistoryItem")
    Q_PROPERTY(TestBet *betting_param READ betting_param WRITE set_betting_param)
    Q_PROPERTY(ArrayCollection *features READ features WRITE set_features)
    Q_PROPERTY(TestGameState *game_current_state READ game_current_state WRITE set_game_current_state)
    Q_PROPERTY(TestStatus *status READ status WRITE set_status)
    Q_PROPERTY(DecimalAmount winLimit READ winLimit WRITE set_winLimit)
    QL_TEST_FIELD(DecimalAmount, winLimit, set_winLimit)
public:
    using WireRecord::WireRecord;
    // Typed as the base class, so it may return a TestSlotBet; use qobject_cast to reach the
    // subclass fields.
    TestBet *betting_param() const { return m_bet; }
    void set_betting_param(TestBet *b) { m_bet = b; }
    ArrayCollection *features() const { return m_features; }
    // Stores the pointer without taking ownership or freeing the one it replaces, as the other
    // pointer setters here do.
    void set_features(ArrayCollection *f) { m_features = f; }
    TestStatus *status() const { return m_status; }
    void set_status(TestStatus *s) { m_status = s; }
    TestGameState *game_current_state() const { return m_state; }
    void set_game_current_state(TestGameState *s) { m_state = s; }

private:
    // Null until set, so a new record can be told from one with an empty state.
    TestGameState *m_state = nullptr;
    TestBet *m_bet = nullptr;
    ArrayCollection *m_features = nullptr;
    TestStatus *m_status = nullptr;
};

// Top of the reply's data: it ties jackpot, history item and balance together by pointer. Deleting
// a response does not delete these three, since they are siblings under a common parent and not
// its children.
class TestGameResponse : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.GameResponse")
    Q_PROPERTY(TestJackpot *jackpot READ jackpot WRITE setJackpot)
    Q_PROPERTY(TestHistoryItem *data READ data WRITE setData)
    Q_PROPERTY(TestBalance *balance READ balance WRITE setBalance)
public:
    using WireRecord::WireRecord;
    // Null when no jackpot was set, so test the pointer before reading through it.
    TestJackpot *jackpot() const { return m_jackpot; }
    void setJackpot(TestJackpot *j) { m_jackpot = j; }
    TestHistoryItem *data() const { return m_data; }
    void setData(TestHistoryItem *d) { m_data = d; }
    TestBalance *balance() const { return m_balance; }
    void setBalance(TestBalance *b) { m_balance = b; }

private:
    // Plain pointers, not cleared when a target is deleted; the response must not be read after
    // its targets are gone.
    TestJackpot *m_jackpot = nullptr;
    TestHistoryItem *m_data = nullptr;
    TestBalance *m_balance = nullptr;
};

// One field of every kind, for the coercion table.
class TestAllKinds : public WireRecord
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "test.wire.AllKinds")
    Q_PROPERTY(DecimalAmount a_amount READ a_amount WRITE set_a_amount)
    Q_PROPERTY(QVariant b_any READ b_any WRITE set_b_any)
    Q_PROPERTY(TestBalance *c_record READ c_record WRITE set_c_record)
    Q_PROPERTY(TestMethod *d_enum READ d_enum WRITE set_d_enum)
    Q_PROPERTY(int e_int READ e_int WRITE set_e_int)
    Q_PROPERTY(QVariantList f_list READ f_list WRITE set_f_list)
    Q_PROPERTY(double g_real READ g_real WRITE set_g_real)
    Q_PROPERTY(QString h_text READ h_text WRITE set_h_text)
    Q_PROPERTY(ArrayCollection *i_collection READ i_collection WRITE set_i_collection)
    Q_PROPERTY(bool j_flag READ j_flag WRITE set_j_flag)
    QL_TEST_FIELD(DecimalAmount, a_amount, set_a_amount)
    QL_TEST_FIELD(QVariant, b_any, set_b_any)
    QL_TEST_FIELD(int, e_int, set_e_int)
    QL_TEST_FIELD(QVariantList, f_list, set_f_list)
    QL_TEST_FIELD(double, g_real, set_g_real)
    QL_TEST_FIELD(QString, h_text, set_h_text)
    QL_TEST_FIELD(bool, j_flag, set_j_flag)
public:
    using WireRecord::WireRecord;
    // The record, enumeration and collection fields are pointers and start as null, unlike the
    // value fields made by the macro.
    TestBalance *c_record() const { return m_record; }
    void set_c_record(TestBalance *r) { m_record = r; }
    TestMethod *d_enum() const { return m_enum; }
    void set_d_enum(TestMethod *e) { m_enum = e; }
    ArrayCollection *i_collection() const { return m_collection; }
    void set_i_collection(ArrayCollection *c) { m_collection = c; }

private:
    // Not owned: the target's QObject parent frees it.
    TestBalance *m_record = nullptr;
    TestMethod *m_enum = nullptr;
    ArrayCollection *m_collection = nullptr;
};

// A class with no alias of its own: the registry skips it.
class TestNoAlias : public TestBalance
{
    Q_OBJECT
public:
    using TestBalance::TestBalance;
};

// Enters every test class in the alias table (idempotent).
void registerTestRecords();
// A start-game reply shaped like the real one (~485 bytes on the wire).
TestInvocation *makeStartGameReply(QObject *owner);
