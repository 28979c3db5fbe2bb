#pragma once

// The result of START_GAME and END_GAME: the balance after the call, the round's
// history item and the jackpot that came with the round (none when none did).

#include "amf/RecordTable.h"
#include "logic/api/Game_History_Item.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/Jackpot.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

#define QL_GAME_RESPONSE_FIELDS(X)                              \
    X(RW, Balance *, balance, setBalance, nullptr, Typed)      \
    X(RW, Game_History_Item *, data, setData, nullptr, Typed)  \
    X(RW, Jackpot *, jackpot, setJackpot, nullptr, Typed)

class GameResponseBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(GameResponseBase, WireRecord, QL_GAME_RESPONSE_FIELDS)

public:
    explicit GameResponseBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
};

class GameResponse : public GameResponseBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "sylvara.client.GameResponse")

public:
    Q_INVOKABLE explicit GameResponse(QObject *parent = nullptr)
        : GameResponseBase(parent)
    {
    }
};

} // namespace sylvara::client
