#pragma once

#include "utils/Checked.h"

#include <QString>
#include <QVariantMap>

class BalanceWrapper;
class Feature_State;
class Game_History_Item;
namespace sylvara::client {
class Balance;
class Jackpot;
}

// A report to the hosting page: a flat record of plain numbers and texts
// under a messageId, built from the game server's records. The page gets it
// as one object of named values (toVariant()).
//
// Each kind's convert() checks its source record first: an incomplete
// record (no data, betting parameters that are not slot ones, no
// denomination, an unreadable win) yields an error, never a half message.
class JsMessage
{
public:
    virtual ~JsMessage() = default;

    QString messageId;

    // messageId and every field of the kind, by its name.
    QVariantMap toVariant() const;

    // A money amount as the nearest 64-bit float; a 32-bit field cut toward
    // zero and wrapped into the signed range (NaN and infinities give 0).
    static qint32 toInt32(double value);

protected:
    explicit JsMessage(QString id)
        : messageId(std::move(id))
    {
    }
    JsMessage(const JsMessage &) = default;
    JsMessage(JsMessage &&) = default;
    JsMessage &operator=(const JsMessage &) = default;
    JsMessage &operator=(JsMessage &&) = default;

    virtual void addFields(QVariantMap &out) const = 0;
};

class StartGameMessage : public JsMessage
{
public:
    static inline const QString Id = QStringLiteral("startGame");
    StartGameMessage()
        : JsMessage(Id)
    {
    }

    // The start-game result: its data a round with slot betting parameters.
    static Checked<StartGameMessage> convert(const BalanceWrapper *result);

    qint32 lines = 0;
    qint32 betPerLine = 0;
    double extraBet = 0;
    double denom = 0;
    double totalBet = 0; // (lines x betPerLine + extraBet) x denom
    double balanceAfter = 0;

protected:
    void addFields(QVariantMap &out) const override;
};

class EndGameMessage : public JsMessage
{
public:
    static inline const QString Id = QStringLiteral("endGame");
    EndGameMessage()
        : JsMessage(Id)
    {
    }

    static Checked<EndGameMessage> convert(const BalanceWrapper *result);

    double totalWin = 0;
    double balanceAfter = 0;

protected:
    void addFields(QVariantMap &out) const override;
};

// The two feature reports that carry the feature state alike.
class FeatureStateMessage : public JsMessage
{
public:
    QString featureId;
    qint32 currentFeatureWinAmountInCredits = 0;

protected:
    using JsMessage::JsMessage;
    // False for an absent state or one without a feature id.
    bool take(const Feature_State *state);
    void addFields(QVariantMap &out) const override;
};

class StartFeatureMessage : public FeatureStateMessage
{
public:
    static inline const QString Id = QStringLiteral("startFeature");
    StartFeatureMessage()
        : FeatureStateMessage(Id)
    {
    }

    static Checked<StartFeatureMessage> convert(const Feature_State *state);
};

class StepFeatureMessage : public FeatureStateMessage
{
public:
    static inline const QString Id = QStringLiteral("stepFeature");
    StepFeatureMessage()
        : FeatureStateMessage(Id)
    {
    }

    // The state inside the step result.
    static Checked<StepFeatureMessage> convert(const Feature_State *state);
};

class EndFeatureMessage : public JsMessage
{
public:
    static inline const QString Id = QStringLiteral("endFeature");
    EndFeatureMessage()
        : JsMessage(Id)
    {
    }

    static Checked<EndFeatureMessage> convert(const Game_History_Item *item);

    double currentGameWinAmount = 0;

protected:
    void addFields(QVariantMap &out) const override;
};

class FullScreenModeMessage : public JsMessage
{
public:
    static inline const QString Id = QStringLiteral("fullScreen");
    explicit FullScreenModeMessage(bool state = false)
        : JsMessage(Id)
        , state(state)
    {
    }

    bool state = false;

protected:
    void addFields(QVariantMap &out) const override;
};

class JackpotMessage : public JsMessage
{
public:
    static inline const QString Id = QStringLiteral("jackpot");
    JackpotMessage()
        : JsMessage(Id)
    {
    }

    static Checked<JackpotMessage> convert(const sylvara::client::Jackpot *jackpot);

    QString action; // "UPDATE" or "HIT"
    double amount = 0;
    QString currency;
    double id = 0;
    QString name;

protected:
    void addFields(QVariantMap &out) const override;
};

class BalanceMessage : public JsMessage
{
public:
    static inline const QString Id = QStringLiteral("balance");
    BalanceMessage()
        : JsMessage(Id)
    {
    }

    static Checked<BalanceMessage> convert(const sylvara::client::Balance *balance);

    double amount = 0;
    QString currency;

protected:
    void addFields(QVariantMap &out) const override;
};
