/*
 * Loads a win movie over the web, fills in the name and amount and keeps it up until its button or
 * a key closes it. show() starts the load, onLoaded() checks the movie and puts it in a holder
 * scaled to the group, and finish() undoes the show once, however it ends. close() and fail() lead
 * to finished(), while release() ends without it, for a new show or destruction. m_show numbers
 * the shows, so a late failure report cannot end a newer one.
 */
#include "WinClip.h"

#include "lobby/FormatterFactory.h"
#include "lobby/LobbyLogging.h"
#include "lobby/panels/Util.h"
#include "platform/LoadOrigins.h"
#include "platform/LoggableUrl.h"
#include "platform/movies/Movie.h"
#include "platform/movies/MovieEngine.h"
#include "platform/movies/MovieLoader.h"
#include "utils/ResourceManager.h"

#include <QJSEngine>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <utility>

WinClip::WinClip(MovieEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

WinClip::~WinClip()
{
    release();
}

// Puts "ios-" before the file name: clips/win.bin becomes clips/ios-win.bin. Without a slash the
// index is -1 and the prefix lands at the start.
QString WinClip::clipPath(const QString &path, bool ios)
{
    if (!ios || path.isEmpty())
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.left(slash + 1) + QStringLiteral("ios-") + path.mid(slash + 1);
}

QString WinClip::fallbackMarkup(const QString &name, const QString &formattedAmount)
{
    // Both values go in through one arg() call, so a %2 inside the name stays plain text instead
    // of being replaced by the amount.
    return QStringLiteral("<b><font color=\"#d95240\" face=\"Arial\" size=\"38\">%1: </font>"
                          "<font color=\"#adcf3d\" face=\"Arial\" size=\"38\">%2!</font></b>")
        .arg(name.toHtmlEscaped(), formattedAmount.toHtmlEscaped());
}

void WinClip::show(const QUrl &url, const QString &name, const DecimalAmount &amount, const QString &currency)
{
    release();
    // Set before the first check, so that a show refused below still ends with finished().
    m_open = true;
    ++m_show;
    m_name = name;
    m_formattedAmount = FormatterFactory::formatAmount(m_resources, amount, currency);
    if (!m_engine) {
        fail(QStringLiteral("no movie engine"));
        return;
    }
    // The clip is code from the server: never a local file or another scheme.
    if (!LoadOrigins::isWebScheme(url)) {
        fail(QStringLiteral("refused to load %1: the clip is fetched over http(s) only").arg(loggableUrl(url)));
        return;
    }
    m_loader = new MovieLoader(m_engine, this);
    m_loader->addEventListener(MovieLoader::INIT, [this](Event &) { onLoaded(); }, 0, this);
    m_loader->addEventListener(MovieLoader::IO_ERROR, [this](Event &event) {
        const auto *error = qobject_cast<MovieErrorEvent *>(&event);
        fail(error ? error->text() : QStringLiteral("load failed"));
    }, 0, this);
    m_loader->load(url);
}

void WinClip::onLoaded()
{
    auto *root = qobject_cast<Movie *>(m_loader->root());
    if (!root) {
        fail(QStringLiteral("its root is not a timeline movie"));
        return;
    }
    const MovieManifest &manifest = m_loader->manifest();
    const QSizeF stage(manifest.stageWidth, manifest.stageHeight);
    // rescale() divides by the stage size, so a zero or negative one ends the show here.
    if (!(stage.width() > 0) || !(stage.height() > 0)) {
        fail(QStringLiteral("it has no stage size"));
        return;
    }
    QQuickItem *amountText = Util::findControlByName(root, QStringLiteral("_jackpotAmountText"));
    QQuickItem *closeButton = Util::findControlByName(root, QStringLiteral("_closeButton"));
    QQuickItem *nameText = Util::findControlByName(root, QStringLiteral("_jackpotNameText"));
    if (!amountText || !closeButton) {
        fail(QStringLiteral("it lacks its amount text or close button"));
        return;
    }
    m_root = root;
    m_holder = new QQuickItem(m_group);
    m_holder->setObjectName(QStringLiteral("winClipHolder"));
    m_holder->setSize(stage);
    m_holder->setTransformOrigin(QQuickItem::Center);
    root->setParentItem(m_holder);
    if (m_group)
        rescale(m_group->size());

    amountText->setProperty("horizontalAlignment", int(Qt::AlignHCenter));
    amountText->setProperty("wrapMode", 0); // no wrap
    amountText->setProperty("textFormat", 1); // rich text, from escaped values only
    // Without a name text, the amount text carries both values.
    if (nameText) {
        nameText->setProperty("textFormat", 1);
        nameText->setProperty("text", m_name.toHtmlEscaped());
        amountText->setProperty("text", m_formattedAmount.toHtmlEscaped());
    } else {
        amountText->setProperty("text", fallbackMarkup(m_name, m_formattedAmount));
    }
    setLabel(closeButton, utils::getResStr(m_resources, QStringLiteral("client"), QStringLiteral("CONTINUE_BUTTON_LABEL")));

    m_closeButton = closeButton;
    // The clip's button is the module's own item: its clicked() is found on its meta-object.
    const int clicked = closeButton->metaObject()->indexOfSignal("clicked()");
    // Connected by meta-method, so close() has to remain a slot or invokable for the lookup to
    // find it.
    if (clicked >= 0)
        connect(closeButton, closeButton->metaObject()->method(clicked), this,
                staticMetaObject.method(staticMetaObject.indexOfMethod("close()")));
    // The filter sits on the window, so the keys work whichever item has the focus.
    if (QQuickWindow *window = m_group ? m_group->window() : nullptr) {
        m_keyWindow = window;
        window->installEventFilter(this);
    }
    m_showing = true;
    Q_EMIT showingChanged(true);
}

void WinClip::setLabel(QObject *button, const QString &text)
{
    // Each state display's second child is its text.
    for (const char *state : {"upState", "overState", "downState"}) {
        if (QQuickItem *label = Util::childAt(qvariant_cast<QQuickItem *>(button->property(state)), 1))
            label->setProperty("text", text);
    }
}

// Fits the whole stage into the host, keeping its proportions. A stage of 800x600 in a host of
// 1600x900 scales by min(2, 1.5) = 1.5. The holder scales about its centre, so the unscaled size
// gives its position: (400, 150), which shows it 1200x900 in the middle.
void WinClip::rescale(const QSizeF &host)
{
    if (!m_holder || m_holder->width() <= 0 || m_holder->height() <= 0)
        return;
    const qreal scale = std::min(host.width() / m_holder->width(), host.height() / m_holder->height());
    m_holder->setScale(scale > 0 ? scale : 1);
    m_holder->setPosition({(host.width() - m_holder->width()) / 2, (host.height() - m_holder->height()) / 2});
}

bool WinClip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_keyWindow && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Escape) {
            // Queued, so that the clip is not torn down while the key event is still being
            // delivered.
            QMetaObject::invokeMethod(this, &WinClip::close, Qt::QueuedConnection);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WinClip::fail(const QString &why)
{
    qCWarning(lcLobby) << "Jackpot win clip not shown:" << why;
    // Reported on a later turn: never from inside the loader's own dispatch
    // (or the show call); a later show is not ended by it.
    const quint64 show = m_show;
    QMetaObject::invokeMethod(this, [this, show] {
        if (show == m_show)
            finish(true);
    }, Qt::QueuedConnection);
}

void WinClip::close()
{
    // No loader means the show is over, or failed before loading and will be ended by the call
    // fail() queued.
    if (!m_loader)
        return;
    finish(true);
}

void WinClip::release()
{
    finish(false);
}

// Runs once per show: m_open is cleared first, so a second call returns at once.
void WinClip::finish(bool notify)
{
    // A show that never got a loader (no engine) still has to end.
    if (!std::exchange(m_open, false))
        return;
    if (m_keyWindow)
        m_keyWindow->removeEventFilter(this);
    m_keyWindow = nullptr;
    if (m_closeButton)
        disconnect(m_closeButton, nullptr, this, nullptr);
    // Stopped and silenced now, since the deletions below wait for a later turn of the event loop.
    if (auto *movie = qobject_cast<Movie *>(m_root.data())) {
        movie->stop();
        movie->silenceAll();
    }
    if (m_holder) {
        m_holder->setParentItem(nullptr);
        m_holder->deleteLater();
    }
    if (m_loader) {
        MovieLoader *loader = m_loader;
        // Cleared before unload(), so a close() arriving meanwhile finds nothing to end.
        m_loader = nullptr;
        loader->unload();
        loader->deleteLater();
    }
    m_root = nullptr;
    m_holder = nullptr;
    const bool wasShowing = m_showing;
    m_showing = false;
    // A show that failed while loading was not announced as showing, so nothing is taken back.
    if (wasShowing)
        Q_EMIT showingChanged(false);
    // The clip's memory goes back before the game goes on.
    if (m_engine && m_engine->engine()) {
        m_engine->engine()->collectGarbage();
        m_engine->engine()->collectGarbage();
    }
    // Emitted last, with the fields reset, so a handler may call show() again at once.
    if (notify)
        Q_EMIT finished();
}
