#pragma once

#include "utils/Checked.h"

#include <QString>
#include <QVariantMap>

class BalanceWrapper;
class Feature_State;
class Game_History_Item;
class QObject;
namespace sylvara::client {
class Balance;
class Jackpot;
}

// A report to the hosting page: a flat record of plain numbers and texts
// under a messageId, built from the game server's records. The page gets it
// as one object of named values.
struct JsMessage
{
    QString messageId;
    QVariantMap fields;

    QVariantMap toVariant() const;

    // A money amount as the nearest 64-bit float; a 32-bit field cut toward
    // zero and wrapped into the signed range (NaN and infinities give 0).
    static qint32 toInt32(double value);
};

// Each kind's convert() checks its source record first: an incomplete
// record (no data, betting parameters that are not slot ones, no
// denomination, an unreadable win) yields an error, never a half message.
namespace JsMessages {

inline const QString StartGame = QStringLiteral("startGame");
inline const QString EndGame = QStringLiteral("endGame");
inline const QString StartFeature = QStringLiteral("startFeature");
inline const QString StepFeature = QStringLiteral("stepFeature");
inline const QString EndFeature = QStringLiteral("endFeature");
inline const QString FullScreen = QStringLiteral("fullScreen");
inline const QString Jackpot = QStringLiteral("jackpot");
inline const QString Balance = QStringLiteral("balance");

Checked<JsMessage> startGame(const BalanceWrapper *result);
Checked<JsMessage> endGame(const BalanceWrapper *result);
Checked<JsMessage> startFeature(const Feature_State *state);
Checked<JsMessage> stepFeature(const Feature_State *state);
Checked<JsMessage> endFeature(const Game_History_Item *item);
JsMessage fullScreen(bool state);
Checked<JsMessage> jackpot(const sylvara::client::Jackpot *jackpot);
Checked<JsMessage> balance(const sylvara::client::Balance *balance);

} // namespace JsMessages
