/*
 * Times decoding and encoding of one start-game reply and four decimal operations, each as a
 * benchmark of its own. Both reply benchmarks call registerTestRecords() first and take their
 * message from makeStartGameReply(), so their byte rates describe the same reply. Inputs are built
 * ahead of the timed loops, and the macro at the end supplies main with a core application.
 */
#include "BenchMain.h"
#include "AmfTestRecords.h"

#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "amf/DecimalAmount.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

// Encode and decode of a start-game reply shaped like the real one, and the
// decimal operations money goes through.
namespace {

QByteArray startGameReplyBytes()
{
    QObject owner;
    return Amf3Writer::encode(QVariant::fromValue(makeStartGameReply(&owner))).bytes;
}

void BM_DecodeStartGameReply(benchmark::State &state)
{
    registerTestRecords();
    const QByteArray bytes = startGameReplyBytes();
    for (auto _ : state) {
        // A fresh owner for each pass: whatever the decoder parents to it goes at the end of that
        // pass, so objects don't pile up, and their destruction counts in the time.
        QObject owner;
        Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner);
        if (!decoded)
            state.SkipWithError(qPrintable(decoded.error.message));
        benchmark::DoNotOptimize(decoded.value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["bytes"] = double(bytes.size());
}

void BM_EncodeStartGameReply(benchmark::State &state)
{
    registerTestRecords();
    QObject owner;
    const QVariant reply = QVariant::fromValue(makeStartGameReply(&owner));
    qint64 size = 0;
    for (auto _ : state) {
        Amf3Encoded encoded = Amf3Writer::encode(reply);
        size = encoded.bytes.size();
        benchmark::DoNotOptimize(encoded.bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

void BM_DecimalParse(benchmark::State &state)
{
    const QString text = QStringLiteral("1234567.89");
    for (auto _ : state)
        benchmark::DoNotOptimize(DecimalAmount::parse(text));
}

void BM_DecimalPrint(benchmark::State &state)
{
    const DecimalAmount value = *DecimalAmount::parse(u"1234567.89");
    for (auto _ : state)
        benchmark::DoNotOptimize(value.toString());
}

void BM_DecimalAdd(benchmark::State &state)
{
    // The operands have two and three decimals, so the sum, 1234568.015, has to bring them to a
    // common scale.
    const DecimalAmount a = *DecimalAmount::parse(u"1234567.89"), b = *DecimalAmount::parse(u"0.125");
    for (auto _ : state)
        benchmark::DoNotOptimize(a + b);
}

void BM_DecimalMultiply(benchmark::State &state)
{
    const DecimalAmount a = *DecimalAmount::parse(u"0.01"), b = *DecimalAmount::parse(u"125.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(a * b);
}

} // namespace

BENCHMARK(BM_DecodeStartGameReply);
BENCHMARK(BM_EncodeStartGameReply);
BENCHMARK(BM_DecimalParse);
BENCHMARK(BM_DecimalPrint);
BENCHMARK(BM_DecimalAdd);
BENCHMARK(BM_DecimalMultiply);

QL_BENCHMARK_MAIN()
