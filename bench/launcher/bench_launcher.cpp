// What the launcher does for its hosting page: the screenshot it returns to
// "exportScreenshot" (grab, quarter scale on black, 3x3 blur, JPEG 80,
// Base64) and the page messages it builds from every start, end and push.
#include "amf/ArrayCollection.h"
#include "amf/DecimalAmount.h"
#include "lobby/js/JsMessage.h"
#include "logic/api/FeatureID.h"
#include "logic/api/Feature_State.h"
#include "logic/api/Game_History_Item.h"
#include "logic/api/Game_Status.h"
#include "logic/api/Slot_Betting_Parameters.h"
#include "platform/HeapTuning.h"
#include "platform/gui/Stage.h"
#include "player/BalanceWrapper.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/api/JackpotAction.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSGRendererInterface>

#include <memory>

namespace {

// A stage that looks like a game: gradients, reels of coloured symbols and
// some noise, so that the JPEG encoder has real detail to work on.
QImage gameLikeStage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(20, 30, 90));
    sky.setColorAt(1, QColor(160, 40, 120));
    p.fillRect(image.rect(), sky);
    // A fixed seed gives the same sequence of random numbers on every run, which keeps timings and
    // encoded sizes comparable.
    QRandomGenerator random(42);
    const int reels = 5;
    const int rows = 3;
    // Two extra columns and rows leave a margin of one cell on every side. At 1280x720 a cell is
    // 1280 / 7 = 182 by 720 / 5 = 144, so the first symbol starts at (182, 144) and, less the gap
    // of 8, measures 174x136.
    const int cellW = width / (reels + 2);
    const int cellH = height / (rows + 2);
    for (int r = 0; r < reels; ++r) {
        for (int c = 0; c < rows; ++c) {
            const QRect cell((r + 1) * cellW, (c + 1) * cellH, cellW - 8, cellH - 8);
            QRadialGradient symbol(cell.center(), cell.width() / 2.0);
            symbol.setColorAt(0, QColor::fromHsv(int(random.bounded(360)), 200, 255));
            symbol.setColorAt(1, QColor::fromHsv(int(random.bounded(360)), 255, 80));
            p.setBrush(symbol);
            p.setPen(QPen(Qt::white, 3));
            p.drawRoundedRect(cell, 16, 16);
        }
    }
    // Painting has to be over before setPixel() writes to the same image directly.
    p.end();
    // One noise dot for every 20 pixels: 46080 at 1280x720. Some may fall on the same spot.
    for (int i = 0; i < width * height / 20; ++i) {
        const int x = int(random.bounded(width));
        const int y = int(random.bounded(height));
        image.setPixel(x, y, qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256))));
    }
    return image;
}

// Runs a benchmark at both stage sizes; range(0) is the width and range(1) the height.
void stageArgs(benchmark::internal::Benchmark *b)
{
    b->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}

// The whole picture as the page gets it.
void BM_ScreenshotEncode(benchmark::State &state)
{
    const QImage stage = gameLikeStage(int(state.range(0)), int(state.range(1)));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString text = StageScreenshot::encode(stage);
        benchmark::DoNotOptimize(text.constData());
        bytes = text.size();
    }
    state.counters["base64_bytes"] = double(bytes);
}
BENCHMARK(BM_ScreenshotEncode)->Apply(stageArgs);

// Its parts: quarter scale on black, the blur on its own, JPEG and Base64.
void BM_ScreenshotScale(benchmark::State &state)
{
    const QImage stage = gameLikeStage(int(state.range(0)), int(state.range(1)));
    // At a scale of one quarter a 1280x720 stage becomes 320x180.
    const int w = int(stage.width() * StageScreenshot::Scale);
    const int h = int(stage.height() * StageScreenshot::Scale);
    for (auto _ : state) {
        QImage canvas(w, h, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(StageScreenshot::Scale, StageScreenshot::Scale);
        painter.drawImage(0, 0, stage);
        // Ends the painting inside the timed part, so that the pixels are complete when they are
        // read below.
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_ScreenshotScale)->Apply(stageArgs);

void BM_ScreenshotBlur(benchmark::State &state)
{
    const QImage stage = gameLikeStage(int(state.range(0)), int(state.range(1)));
    // Shrunk once, outside the loop, so that only the blur is timed. This is Qt's fast scaling,
    // not the smooth one used above: the pixels differ a little, the size does not.
    const QImage small = stage.scaled(stage.size() * StageScreenshot::Scale);
    for (auto _ : state) {
        const QImage blurred = StageScreenshot::boxBlur3(small);
        benchmark::DoNotOptimize(blurred.constBits());
    }
}
BENCHMARK(BM_ScreenshotBlur)->Apply(stageArgs);

void BM_ScreenshotJpegBase64(benchmark::State &state)
{
    // Scaling and blur are done here, ahead of the loop, which leaves JPEG and Base64 as the timed
    // work.
    const QImage picture = StageScreenshot::render(gameLikeStage(int(state.range(0)), int(state.range(1))));
    for (auto _ : state) {
        QByteArray jpeg;
        // The buffer writes straight into jpeg, which holds the whole file once save() returns.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", StageScreenshot::JpegQuality);
        const QString text = QString::fromLatin1(jpeg.toBase64());
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(BM_ScreenshotJpegBase64)->Apply(stageArgs);

// An item that shows the stage picture, drawn once into its texture.
class PictureItem : public QQuickPaintedItem
{
public:
    PictureItem(const QImage &picture, QQuickItem *parent)
        : QQuickPaintedItem(parent)
        , m_picture(picture)
    {
    }
    // Draws at the picture's own size, without scaling, so the item must be given that same size
    // to show all of it.
    void paint(QPainter *painter) override { painter->drawImage(0, 0, m_picture); }

private:
    QImage m_picture;
};

// Labels the result with the renderer in use, because grab times from different renderers can't be
// compared.
QString graphicsApiName(QQuickWindow &window)
{
    switch (window.rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software: return QStringLiteral("software");
    case QSGRendererInterface::OpenGL: return QStringLiteral("OpenGL");
    default: return QStringLiteral("other");
    }
}

// The grab of a Qt Quick window that shows the game-like picture, as the
// launcher's window stage does (offscreen, the window's own renderer).
void BM_ScreenshotGrab(benchmark::State &state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    QQuickWindow window;
    window.resize(width, height);
    // The content item is both visual parent and owner, so the item goes away with the window.
    auto *item = new PictureItem(gameLikeStage(width, height), window.contentItem());
    item->setSize(QSizeF(width, height));
    window.show();
    // The first grab also pays for setting up the scene and painting the item's texture, so it
    // stays outside the loop. Its size shows whether grabbing works: a failed grab is empty, and a
    // device pixel ratio of 2 would give 2560x1440 for 1280x720.
    const QImage probe = window.grabWindow();
    if (probe.size() != QSize(width, height)) {
        state.SkipWithError("the window cannot be grabbed at this size here");
        return;
    }
    for (auto _ : state) {
        const QImage grabbed = window.grabWindow();
        benchmark::DoNotOptimize(grabbed.constBits());
    }
    state.SetLabel(graphicsApiName(window).toStdString());
}
BENCHMARK(BM_ScreenshotGrab)->Apply(stageArgs);

// For literals known to be valid amounts: the parse result is dereferenced unchecked.
DecimalAmount amount(const char *text)
{
    return *DecimalAmount::parse(QString::fromLatin1(text));
}

// A finished round of 20 lines at 5 credits with one feature's win, as the
// start-game result carries it.
struct Round
{
    // Parent of the records below. Declared before result, it is destroyed after it, so the
    // records outlive the wrapper that points to them.
    QObject owner;
    BalanceWrapper result;

    Round()
    {
        // The stake is 20 * 5 = 100 credits, or 1.00 at a denomination of 0.01.
        auto *bet = new Slot_Betting_Parameters(&owner);
        bet->setNum_of_lines(20);
        bet->setBet_per_line(5);
        bet->setExtra_bet(0);
        bet->setDenom(amount("0.01"));
        auto *feature = new Feature_State(&owner);
        feature->setFeature_id(FeatureID::SLOT);
        feature->setCurrent_win(150);
        auto *round = new Game_History_Item(&owner);
        round->setBetting_param(bet);
        round->setFeatures(new ArrayCollection({QVariant::fromValue<QObject *>(feature)}, &owner));
        round->setStatus(Game_Status::FINISHED);
        result.balance = amount("1234.50");
        // Stores just a pointer to the history item, so a Round has to live as long as its result
        // is in use.
        result.data = QVariant::fromValue<QObject *>(round);
    }
};

// Each message as it is posted: converted, then made the page's map.
template<typename Make>
void postLoop(benchmark::State &state, Make make)
{
    // Conversion and map are both timed. The input is built by the caller, once, and a failed
    // conversion ends the benchmark with its error text.
    for (auto _ : state) {
        const auto message = make();
        if (!message.ok()) {
            state.SkipWithError(qPrintable(message.error));
            return;
        }
        const QVariantMap page = message.value.toVariant();
        benchmark::DoNotOptimize(page.size());
    }
}

void BM_PageStartGame(benchmark::State &state)
{
    Round round;
    postLoop(state, [&] { return StartGameMessage::convert(&round.result); });
}
BENCHMARK(BM_PageStartGame);

void BM_PageEndGame(benchmark::State &state)
{
    Round round;
    postLoop(state, [&] { return EndGameMessage::convert(&round.result); });
}
BENCHMARK(BM_PageEndGame);

void BM_PageBalance(benchmark::State &state)
{
    // Lives on the stack and without a parent, for as long as the loop that converts it.
    sylvara::client::Balance balance;
    balance.setBalance(amount("1234.50"));
    balance.setCurrency(QStringLiteral("EUR"));
    postLoop(state, [&] { return BalanceMessage::convert(&balance); });
}
BENCHMARK(BM_PageBalance);

void BM_PageJackpot(benchmark::State &state)
{
    sylvara::client::Jackpot jackpot;
    jackpot.setAction(sylvara::client::JackpotAction::UPDATE);
    jackpot.setAmount(amount("15230.75"));
    jackpot.setCurrency(QStringLiteral("EUR"));
    jackpot.setId(3);
    jackpot.setName(QStringLiteral("Grand"));
    postLoop(state, [&] { return JackpotMessage::convert(&jackpot); });
}
BENCHMARK(BM_PageJackpot);

} // namespace

int main(int argc, char **argv)
{
    HeapTuning::applyForLargeBuffers(); // as the launcher's main does
    // Qt picks its platform when the application object is constructed, so the default has to be
    // set before that. A value from the environment wins, which allows the grab to be timed on a
    // real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Comes after the application object, which has already removed Qt's own options from the
    // arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
