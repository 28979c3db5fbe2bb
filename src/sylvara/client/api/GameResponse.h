#pragma once

// The result of START_GAME and END_GAME: the balance after the call, the round's
// history item and the jackpot that came with the round (none when none did).

#include "amf/WireRecord.h"
#include "logic/api/Game_History_Item.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/Jackpot.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class GameResponseBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Balance *balance READ balance WRITE setBalance NOTIFY balanceChanged)
    Q_PROPERTY(Game_History_Item *data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(Jackpot *jackpot READ jackpot WRITE setJackpot NOTIFY jackpotChanged)

public:
    explicit GameResponseBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }

    Balance *balance() const { return m_balance; }
    void setBalance(Balance *value)
    {
        if (sameFieldValue(m_balance, value))
            return;
        m_balance = value;
        emit balanceChanged();
    }
    Game_History_Item *data() const { return m_data; }
    void setData(Game_History_Item *value)
    {
        if (sameFieldValue(m_data, value))
            return;
        m_data = value;
        emit dataChanged();
    }
    Jackpot *jackpot() const { return m_jackpot; }
    void setJackpot(Jackpot *value)
    {
        if (sameFieldValue(m_jackpot, value))
            return;
        m_jackpot = value;
        emit jackpotChanged();
    }

signals:
    void balanceChanged();
    void dataChanged();
    void jackpotChanged();

private:
    Balance *m_balance = nullptr;
    Game_History_Item *m_data = nullptr;
    Jackpot *m_jackpot = nullptr;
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
