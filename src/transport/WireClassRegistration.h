#pragma once

// Entering the wire classes in the alias table.
//
//   WireClassRegistration::registerAll();            // at start-up, before any client
//   WireClassRegistration::registerGameServerList(); // again whenever a game-server client is built
//
// Entering a class that the table already holds changes nothing.

#include <QList>
#include <QMetaObject>
#include <QObject>

#include <functional>

namespace WireClassRegistration {

struct WireClass
{
    const QMetaObject *metaObject = nullptr;
    std::function<QObject *()> create; // a blank instance
    void (*enter)() = nullptr;         // enters the class in the alias table, with its codec hooks
};

// The game-server registry's list, in order: DecimalAmount, Balance,
// GameResponse, Jackpot, JackpotAction, Message, Method, MethodInvocation.
void registerGameServerList();
// The launch-channel registry's list, in order: DecimalAmount, Balance,
// BalanceRequest, BalanceType, Payment, PaymentState, PaymentAction,
// ClientInfo, Fault.
void registerLaunchChannelList();
// Every record and enumeration class of the game-server, launch-channel,
// game-logic and game-replay families, the decimal amount and the list
// collection: the two lists above leave several of them out.
void registerAll();

// The record and enumeration classes that registerAll() enters.
const QList<WireClass> &allClasses();
const QList<WireClass> &gameServerClasses();
const QList<WireClass> &launchChannelClasses();

} // namespace WireClassRegistration
