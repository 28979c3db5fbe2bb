/*
 * Answers AMF3 method calls by script: onMessage() decodes a call, records it, signals it and runs
 * the script kept under its method name. Scripts answer with reply() or replyError(), which carry
 * the call's request id back, while push() sends a message that no call asked for. Error replies
 * and constants are encoded by the small writer here, the rest by Amf3Writer.
 */
#include "TestGameServer.h"

#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "amf/ClassAliasRegistry.h"
#include "amf/NamedEnum.h"

#include <QTimer>
#include <QWebSocket>

namespace {

// A minimal AMF3 encoder of our own (no reference tables: strings and
// traits are written inline every time, which every reader must accept).
struct LocalAmf3
{
    QByteArray out;
    // AMF3's integer of variable length: seven bits a byte, with the high bit set while more
    // follow. 300 becomes 0x82 0x2C. Bits above the 29th are lost.
    void u29(quint32 v)
    {
        if (v < 0x80) {
            out.append(char(v));
        } else if (v < 0x4000) {
            out.append(char(((v >> 7) & 0x7F) | 0x80));
            out.append(char(v & 0x7F));
        } else if (v < 0x200000) {
            out.append(char(((v >> 14) & 0x7F) | 0x80));
            out.append(char(((v >> 7) & 0x7F) | 0x80));
            out.append(char(v & 0x7F));
        } else {
            // The fourth byte carries eight bits instead of seven, hence shifts of 22, 15 and 8.
            out.append(char(((v >> 22) & 0x7F) | 0x80));
            out.append(char(((v >> 15) & 0x7F) | 0x80));
            out.append(char(((v >> 8) & 0x7F) | 0x80));
            out.append(char(v & 0xFF));
        }
    }
    void stringBody(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        // The low bit marks a string written inline rather than a reference. The length counts
        // UTF-8 bytes, not characters: 5 bytes give 0x0B.
        u29(quint32(utf8.size()) << 1 | 1);
        out.append(utf8);
    }
    void text(const QString &s)
    {
        // A null string becomes AMF3 null, while an empty one is still written as a string, 0x06
        // 0x01.
        if (s.isNull()) {
            out.append(char(0x01));
            return;
        }
        out.append(char(0x06));
        stringBody(s);
    }
    // Writes only the object's head. The format marks no length or end for the body, so the caller
    // must append the fields at once, in the order the class reads them.
    void externalizable(const QString &alias)
    {
        out.append(char(0x0A));
        u29(0x07); // inline traits, externalizable, no sealed members
        stringBody(alias);
    }
};

} // namespace

TestGameServer::TestGameServer(QObject *parent)
    : LoopbackAmfServer(QStringLiteral("test game server"), parent)
{
}

void TestGameServer::onCall(const QString &method, Script script)
{
    m_scripts.insert(method, std::move(script));
}

void TestGameServer::reply(const Call &call, const QVariant &result, int delayMs)
{
    const AliasEntry *entry = ClassAliasRegistry::find(QStringLiteral("sylvara.client.MethodInvocation"));
    Q_ASSERT(entry && entry->create);
    QObject *invocation = entry->create();
    invocation->setParent(owner());
    invocation->setProperty("payload", result);
    // The constant that came with the call goes back unchanged.
    invocation->setProperty("method", QVariant::fromValue(call.methodConstant));
    invocation->setProperty("requestId", call.requestId);
    const Amf3Encoded encoded = Amf3Writer::encode(invocation);
    if (!encoded)
        qWarning("test game server cannot encode its reply: %s", qPrintable(encoded.error.message));
    sendLater(encoded.bytes, delayMs);
}

// The error object stands where a reply has its result: its code and message come first, then the
// invocation's own method and request id. Another order would be read into the wrong fields.
QByteArray TestGameServer::errorReplyBytes(const QString &requestId, const QString &code, const QString &message)
{
    LocalAmf3 amf;
    amf.externalizable(QStringLiteral("sylvara.client.MethodInvocation"));
    amf.externalizable(QStringLiteral("sylvara.client.InvocationError"));
    amf.text(code);
    amf.text(message);
    amf.out.append(char(0x01)); // method: not looked at in a reply
    amf.text(requestId);
    return amf.out;
}

QObject *TestGameServer::constant(const QString &alias, const QString &name)
{
    LocalAmf3 amf;
    amf.externalizable(alias);
    amf.text(name);
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(amf.out, &owner);
    auto *value = decoded.value.value<QObject *>();
    // An object parented to the local owner was made just for this decoding and dies on return, so
    // null is returned for it. Only an object that lives elsewhere is handed out.
    return decoded && value && value->parent() != &owner ? value : nullptr;
}

void TestGameServer::replyError(const Call &call, const QString &code, const QString &message, int delayMs)
{
    sendLater(errorReplyBytes(call.requestId, code, message), delayMs);
}

void TestGameServer::push(const QVariant &payload)
{
    QObject *message = record(QStringLiteral("sylvara.client.Message"), {{QStringLiteral("payload"), payload}});
    const Amf3Encoded encoded = Amf3Writer::encode(message);
    if (!encoded)
        qWarning("test game server cannot encode its push: %s", qPrintable(encoded.error.message));
    sendBinary(encoded.bytes);
}

void TestGameServer::sendText(const QString &text)
{
    if (QWebSocket *socket = client())
        socket->sendTextMessage(text);
}

// Closes with the WebSocket closing handshake, where dropConnection() aborts the socket.
void TestGameServer::closeConnection()
{
    if (QWebSocket *socket = client())
        socket->close();
}

QList<TestGameServer::Call> TestGameServer::callsOf(const QString &method) const
{
    QList<Call> out;
    for (const Call &call : m_calls) {
        if (call.method == method)
            out << call;
    }
    return out;
}

void TestGameServer::onMessage(const QByteArray &bytes)
{
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, owner());
    auto *invocation = decoded.value.value<QObject *>();
    if (!decoded || !invocation) {
        qWarning("test game server got a message it cannot read: %s", qPrintable(decoded.error.message));
        return;
    }
    Call call;
    call.requestId = invocation->property("requestId").toString();
    call.payload = invocation->property("payload");
    call.methodConstant = invocation->property("method").value<QObject *>();
    // A method that is no NamedEnum leaves the name empty, yet the call is still recorded and
    // signalled.
    if (auto *method = qobject_cast<NamedEnum *>(call.methodConstant))
        call.method = method->name();
    // Recorded first, so slots and scripts that ask callsOf() already find this call.
    m_calls << call;
    Q_EMIT callReceived(call);
    // value() returns a copy, so a script may replace itself through onCall() while it runs. A
    // method without a script gets no reply.
    if (const auto script = m_scripts.value(call.method))
        script(call);
}

void TestGameServer::sendLater(const QByteArray &bytes, int delayMs)
{
    if (delayMs <= 0) {
        sendBinary(bytes);
        return;
    }
    // The client is looked up when the timer fires, so the bytes go to whoever is connected then.
    // The timer is tied to this server and does not fire after its destruction. A reply with a
    // shorter delay can overtake this one.
    QTimer::singleShot(delayMs, this, [this, bytes] { sendBinary(bytes); });
}
