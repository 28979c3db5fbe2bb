#pragma once

// One call of a recorded game, for playing it back: which call, when it was
// recorded (an AMF3 date, or none), its feature, its argument and its round.

#include "logic/api/CommandID.h"
#include "logic/api/FeatureID.h"
#include "logic/api/GameLogicRecord.h"
#include "logic/api/RecordCoercion.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

class Game_CommandBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(CommandID *command_id READ command_id WRITE setCommand_id NOTIFY command_idChanged)
    Q_PROPERTY(QVariant created READ created WRITE setCreated NOTIFY createdChanged)
    Q_PROPERTY(FeatureID *featureID READ featureID WRITE setFeatureID NOTIFY featureIDChanged)
    Q_PROPERTY(QVariant parameter READ parameter WRITE setParameter NOTIFY parameterChanged)
    Q_PROPERTY(qint32 round READ round WRITE setRound NOTIFY roundChanged)

public:
    explicit Game_CommandBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }

    CommandID *command_id() const { return m_command_id; }
    void setCommand_id(CommandID *value)
    {
        if (sameFieldValue(m_command_id, value))
            return;
        m_command_id = value;
        emit command_idChanged();
    }
    QVariant created() const { return m_created; }
    void setCreated(const QVariant &value)
    {
        if (sameFieldValue(m_created, value))
            return;
        m_created = value;
        emit createdChanged();
    }
    FeatureID *featureID() const { return m_featureID; }
    void setFeatureID(FeatureID *value)
    {
        if (sameFieldValue(m_featureID, value))
            return;
        m_featureID = value;
        emit featureIDChanged();
    }
    QVariant parameter() const { return m_parameter; }
    void setParameter(const QVariant &value)
    {
        if (sameFieldValue(m_parameter, value))
            return;
        m_parameter = value;
        emit parameterChanged();
    }
    qint32 round() const { return m_round; }
    void setRound(qint32 value)
    {
        if (sameFieldValue(m_round, value))
            return;
        m_round = value;
        emit roundChanged();
    }

signals:
    void command_idChanged();
    void createdChanged();
    void featureIDChanged();
    void parameterChanged();
    void roundChanged();

protected:
    QVariant readField(const QMetaProperty &field, const QVariant &wireValue) const override
    {
        if (qstrcmp(field.name(), "created") == 0)
            return RecordCoercion::toDate(wireValue);
        return GameLogicRecord::readField(field, wireValue);
    }

private:
    CommandID *m_command_id = nullptr;
    QVariant m_created;
    FeatureID *m_featureID = nullptr;
    QVariant m_parameter;
    qint32 m_round = 0;
};

class Game_Command : public Game_CommandBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamereplay.Game_Command")

public:
    Q_INVOKABLE explicit Game_Command(QObject *parent = nullptr)
        : Game_CommandBase(parent)
    {
    }
};
