#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What went wrong with one call: a server error reply fills code and
// message (the empty text when the server gives none) and leaves detail empty.
class RpcFault
{
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(QString detail MEMBER detail)
    QML_VALUE_TYPE(rpcFault)

public:
    QString code;
    QString message;
    QString detail;

    // Codes of faults on the channel itself rather than in the game logic.
    static inline const QString ChannelCallFailed = QStringLiteral("Channel.Call.Failed");
    static inline const QString ChannelConnectFailed = QStringLiteral("Channel.Connect.Failed");

    bool isChannelFault() const { return code == ChannelCallFailed || code == ChannelConnectFailed; }
    bool operator==(const RpcFault &) const = default;
};
