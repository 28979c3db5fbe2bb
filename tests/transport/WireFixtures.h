#pragma once

// The production wire records as the transport tests need them, registered
// as the application does at start-up.

#include "amf/DecimalAmount.h"
#include "logic/api/Game_History_Item.h"
#include "logic/api/Game_Status.h"
#include "logic/api/Slot_Betting_Parameters.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/GameResponse.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/api/JackpotAction.h"
#include "transport/WireClassRegistration.h"

namespace WireFixtures {

inline void registerAll()
{
    WireClassRegistration::registerAll();
}

inline DecimalAmount amount(const char *text)
{
    return *DecimalAmount::parse(QString::fromLatin1(text));
}

inline sylvara::client::Balance *balance(QObject *parent, const char *text, const char *currency = "EUR")
{
    auto *b = new sylvara::client::Balance(parent);
    b->setBalance(amount(text));
    b->setCurrency(QString::fromLatin1(currency));
    return b;
}

// A round's history item told apart by its win limit.
inline Game_History_Item *historyItem(QObject *parent, const char *winLimit)
{
    auto *item = new Game_History_Item(parent);
    item->setWinLimit(amount(winLimit));
    return item;
}

inline sylvara::client::GameResponse *gameResponse(QObject *parent, const char *balanceText,
                                                   const char *winLimit = "100")
{
    auto *response = new sylvara::client::GameResponse(parent);
    response->setBalance(balance(response, balanceText));
    response->setData(historyItem(response, winLimit));
    return response;
}

inline Slot_Betting_Parameters *slotBet(QObject *parent, int betPerLine, const char *denom = "0.01")
{
    auto *params = new Slot_Betting_Parameters(parent);
    params->setBet_per_line(betPerLine);
    params->setNum_of_lines(20);
    params->setDenom(amount(denom));
    return params;
}

// A start-game reply as a server sends it: the balance, the round's
// history item with its slot betting parameters, and a jackpot; four
// decimals in all.
inline sylvara::client::GameResponse *startGameReply(QObject *parent)
{
    auto *response = new sylvara::client::GameResponse(parent);
    response->setBalance(balance(response, "1234.56"));
    Game_History_Item *item = historyItem(response, "50000.00");
    item->setBetting_param(slotBet(item, 5, "0.01"));
    item->setStatus(Game_Status::FINISHED);
    response->setData(item);
    auto *jackpot = new sylvara::client::Jackpot(response);
    jackpot->setAction(sylvara::client::JackpotAction::UPDATE);
    jackpot->setAmount(amount("98765.43"));
    jackpot->setCurrency(QStringLiteral("EUR"));
    jackpot->setId(3);
    jackpot->setName(QStringLiteral("Grand"));
    response->setJackpot(jackpot);
    return response;
}

} // namespace WireFixtures
