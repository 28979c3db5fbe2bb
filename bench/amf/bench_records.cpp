// Decode and encode of a start-game reply with the production records: a
// method invocation carrying a game response (balance, history item with
// slot betting parameters, jackpot; four decimals), 485 bytes with every
// string and class inline, so that no reference crosses a body.

#include "RecordTestUtil.h"

#include "logic/api/Game_Status.h"
#include "platform/HeapTuning.h"
#include "sylvara/client/api/JackpotAction.h"
#include "sylvara/client/api/Method.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

// The whole message's size in bytes, which replyBytes() reaches by lengthening the request id.
constexpr qsizetype kMessageSize = 485;

// Builds the message in wire order, a nested record standing in the middle of its parent: the
// balance's amount and currency come right after its type, before the history item starts. Moving
// a call changes which field a value lands in. The request id is the one variable part, so it
// alone decides the size.
QByteArray startGameReply(const QString &requestId)
{
    return Wire()
        .typed(QStringLiteral("sylvara.client.MethodInvocation"))
        // payload: the game response
        .typed(QStringLiteral("sylvara.client.GameResponse"))
        .typed(QStringLiteral("sylvara.client.Balance"))
        .decimal(QStringLiteral("1234.56"))
        .text(QStringLiteral("EUR"))
        .typed(QStringLiteral("logic.api.gamelogic.Game_History_Item"))
        .typed(QStringLiteral("logic.api.gamelogic.slot.Slot_Betting_Parameters"))
        .decimal(QStringLiteral("0.01"))
        .integer(5)
        .integer(0)
        .integer(20)
        .null() // features
        .null() // game_current_state
        .enumeration(QStringLiteral("logic.api.gamelogic.Game_Status"), QStringLiteral("FINISHED"))
        .decimal(QStringLiteral("5000.00"))
        .typed(QStringLiteral("sylvara.client.Jackpot"))
        .enumeration(QStringLiteral("sylvara.client.JackpotAction"), QStringLiteral("UPDATE"))
        .decimal(QStringLiteral("10250.75"))
        .text(QStringLiteral("USD"))
        .integer(3)
        .text(QStringLiteral("Grand"))
        // method, requestId
        .enumeration(QStringLiteral("sylvara.client.Method"), QStringLiteral("START_GAME"))
        .text(requestId)
        .bytes();
}

// Measures the reply with the one-character id "r", then appends one '0' for each byte still
// lacking up to kMessageSize. Each '0' is one byte in UTF-8, so the sum comes out as long as the
// id's length prefix doesn't grow; AMF3 stores that prefix in one byte up to 63 characters and in
// two from 64. A field added above therefore shortens the id.
QByteArray replyBytes()
{
    // Built on the first call only; later calls share the same bytes.
    static const QByteArray bytes = [] {
        QString id = QStringLiteral("r");
        const qsizetype base = startGameReply(id).size();
        id += QString(kMessageSize - base, u'0');
        return startGameReply(id);
    }();
    return bytes;
}

void BM_DecodeStartGameReplyRecords(benchmark::State &state)
{
    const QByteArray bytes = replyBytes();
    for (auto _ : state) {
        QObject owner;
        Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
        if (!decoded)
            state.SkipWithError(qPrintable(decoded.error.message));
        benchmark::DoNotOptimize(decoded.value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["bytes"] = double(bytes.size());
}

void BM_EncodeStartGameReplyRecords(benchmark::State &state)
{
    // Has to outlive the loop, since the decoded records that are encoded again and again may hang
    // on it.
    QObject owner;
    // The value to encode comes from decoding the same bytes the other benchmark reads, so both
    // directions work on the same records.
    const Amf3Decoded decoded = Amf3Reader::decode(replyBytes(), &owner);
    if (!decoded) {
        state.SkipWithError(qPrintable(decoded.error.message));
        return;
    }
    qint64 size = 0;
    for (auto _ : state) {
        Amf3Encoded encoded = Amf3Writer::encode(decoded.value);
        size = encoded.bytes.size();
        benchmark::DoNotOptimize(encoded.bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["bytes"] = double(size);
}

} // namespace

BENCHMARK(BM_DecodeStartGameReplyRecords);
BENCHMARK(BM_EncodeStartGameReplyRecords);

int main(int argc, char **argv)
{
    HeapTuning::applyForLargeBuffers(); // as the launcher's main does
    QCoreApplication app(argc, argv);
    // Has to come before the benchmarks run: the reply names its classes on the wire, and the
    // decoder has to find them.
    WireClassRegistration::registerAll();
    ::benchmark::Initialize(&argc, argv);
    // Initialize() has taken out the flags it knows, so anything left besides the program name is
    // a mistyped option and ends the run with code 1.
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
