// Decryption throughput: our RC4 against OpenSSL's on the same buffer.
#include "resources/Decryptor.h"
#include "resources/Rc4.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <QByteArray>
#include <QCryptographicHash>

namespace {
// 8 MiB, or 8388608 bytes.
constexpr int Size = 8 * 1024 * 1024;
// An MD5 digest, so 16 bytes long. Both plain RC4 benchmarks use it.
const QByteArray Key = QCryptographicHash::hash("phrase+salt", QCryptographicHash::Md5);

QByteArray buffer()
{
    QByteArray b(Size, '\0');
    // Gives 7, 38, 69 and so on, cut to the low eight bits. The largest product, about 260
    // million, still fits an int.
    for (int i = 0; i < Size; ++i)
        b[i] = char(i * 31 + 7);
    return b;
}

void BM_Rc4InPlace(benchmark::State &state)
{
    QByteArray data = buffer();
    for (auto _ : state) {
        // Set up anew in each pass, so the key schedule is timed here as it is in the OpenSSL
        // loop.
        Rc4 rc4(Key);
        rc4.apply(reinterpret_cast<std::uint8_t *>(data.data()), std::size_t(data.size()));
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * Size);
}

// The whole decryption of one file: key derivation, copy of the body, RC4.
void BM_DecryptBuffer(benchmark::State &state)
{
    // Eight bytes of marker and eight of salt go before the body.
    const QByteArray file = QByteArray("Salted__") + "8saltyb!" + buffer();
    Decryptor::ScopedPhrase phrase(QStringLiteral("BenchPhrase"));
    for (auto _ : state) {
        QByteArray source = file;
        // Forces the copy of the body now; without it source would still share its bytes with
        // file.
        source.detach();
        auto plain = Decryptor::decryptBuffer(QStringLiteral("BenchPhrasegames"), source);
        benchmark::DoNotOptimize(plain->data());
    }
    state.SetBytesProcessed(state.iterations() * Size);
}

void BM_OpenSslRc4InPlace(benchmark::State &state)
{
    // RC4 sits in OpenSSL 3's legacy provider. Loading a provider explicitly stops the default one
    // from loading by itself, so both are requested, once per process.
    static OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER *base = OSSL_PROVIDER_load(nullptr, "default");
    if (!legacy || !base) {
        state.SkipWithError("OpenSSL legacy provider not available");
        return;
    }
    QByteArray data = buffer();
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        int out = 0;
        // Starts the key stream afresh in each pass; the key's 16 bytes match the cipher's default
        // key length.
        EVP_DecryptInit_ex(ctx, EVP_rc4(), nullptr, reinterpret_cast<const unsigned char *>(Key.constData()), nullptr);
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(data.data()), &out,
                          reinterpret_cast<const unsigned char *>(data.constData()), Size);
        benchmark::DoNotOptimize(data.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * Size);
}
} // namespace

BENCHMARK(BM_Rc4InPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecryptBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSslRc4InPlace)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
