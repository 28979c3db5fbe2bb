#pragma once

#include <QObject>
#include <QString>

class BalanceWrapper;

namespace RpcUtils {

// The game's view of a start-game or end-game response: a new wrapper
// (owned by parent) of the response's balance amount, history item and
// jackpot. A value that is not a game response with a balance gives null
// and the reason in *error.
BalanceWrapper *convert(QObject *response, QObject *parent = nullptr, QString *error = nullptr);

// Enters PlayerServiceEvent in the alias table.
void registerEventClasses();

} // namespace RpcUtils
