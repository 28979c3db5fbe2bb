#include "TestLaunchChannelServer.h"

#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"

TestLaunchChannelServer::TestLaunchChannelServer(QObject *parent)
    : LoopbackAmfServer(QStringLiteral("test launch channel"), parent)
{
}

void TestLaunchChannelServer::onMessage(const QByteArray &bytes)
{
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, owner());
    auto *record = decoded.value.value<QObject *>();
    if (!decoded || !record) {
        qWarning("test launch channel got a message it cannot read: %s", qPrintable(decoded.error.message));
        return;
    }
    m_received << record;
    Q_EMIT recordReceived(record);
}

void TestLaunchChannelServer::push(QObject *record)
{
    const Amf3Encoded encoded = Amf3Writer::encode(record);
    if (!encoded)
        qWarning("test launch channel cannot encode its push: %s", qPrintable(encoded.error.message));
    sendBinary(encoded.bytes);
}

void TestLaunchChannelServer::pushLaunch(const QString &content, const QString &type)
{
    push(record(QStringLiteral("core.client.api.Launch"),
                {{QStringLiteral("content"), content}, {QStringLiteral("type"), type}}));
}
