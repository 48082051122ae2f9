// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_harness.h"

#include "app_entry.h"
#include "support/wait_until.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>

#include <vector>

// A key that was never written, or was removed, answers nullopt rather than an empty string.
QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    std::optional<QString> value;
    if (values.contains(key))
        value = values.value(key);
    co_return value;
}

// Writing an existing key replaces its value, so there is at most one value per key.
QCoro::Task<> MemorySecureStore::write(QString key, QString value)
{
    values.insert(key, value);
    co_return;
}

// Removing a key that is not there does nothing.
QCoro::Task<> MemorySecureStore::remove(QString key)
{
    values.remove(key);
    co_return;
}

namespace {

/** @brief Arguments as the entry points take them (argc, argv), alive as long as this. */
class CommandLine
{
public:
    // Converts the arguments to UTF-8 first, then collects a pointer to each buffer. The pointers
    // borrow from m_utf8, so that vector must not change afterwards.
    explicit CommandLine(const QStringList &arguments)
    {
        for (const QString &a : arguments)
            m_utf8.push_back(a.toUtf8());
        for (const QByteArray &a : m_utf8)
            m_argv.push_back(a.constData());
    }
    // The exact number of arguments. No program name is put in front and no null pointer closes
    // the array, so the receiver has to rely on this count.
    [[nodiscard]] int count() const { return static_cast<int>(m_argv.size()); }
    [[nodiscard]] const char **data() { return m_argv.data(); }

private:
    std::vector<QByteArray> m_utf8;
    std::vector<const char *> m_argv;
};

// File dialog that opens nothing and answers at once with the paths set by setPickedFiles(). The
// answer is copied, so it stays in force for later calls until it is replaced; an empty list
// stands for picking nothing.
class PickedFilesDialog final : public FileDialogService
{
public:
    QStringList answer;
    QCoro::Task<QStringList> pickFiles(QString) override
    {
        QStringList files = answer;
        co_return files;
    }
};

// Tray that reports itself unavailable and drops the callbacks it is given, so no tray activation
// or message click can reach the application during a test.
class NoTray final : public TrayService
{
public:
    bool isAvailable() const override { return false; }
    void show(const QString &) override { }
    void hide() override { }
    void showMessage(const QString &, const QString &, bool) override { }
    void setOnActivated(std::function<void()>) override { }
    void setOnMessageClicked(std::function<void()>) override { }
    void setMenu(QList<TrayMenuEntry>) override { }
};

// Records each address and reports success, so no browser starts and the test can read afterwards
// what would have been opened.
class RecordingUrlLauncher final : public UrlLauncher
{
public:
    QList<QUrl> opened;
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
};

// Walks the item tree depth first and appends a parent before its children. With Excluded, an
// invisible item ends its whole branch, which loses nothing because Qt Quick items inside an
// invisible parent are invisible too. The order matters to item(), which takes the first match.
void collect(QQuickItem *item, const std::function<bool(QQuickItem *)> &wanted, WindowHarness::Hidden hidden,
             QList<QQuickItem *> &found)
{
    if (hidden == WindowHarness::Hidden::Excluded && !item->isVisible())
        return;
    if (wanted(item))
        found.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, wanted, hidden, found);
}

// Same walk as collect() with hidden branches left out, gathering the non-empty object names for
// the message of a failed wait.
void collectNames(QQuickItem *item, QStringList &names)
{
    if (!item->isVisible())
        return;
    if (!item->objectName().isEmpty())
        names.append(item->objectName());
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectNames(child, names);
}

// Key code for a typed character. ASCII goes through Qt Test's table; beyond it Qt's Latin-1 key
// codes equal the capital letter's code point, so "ã" (U+00E3) becomes U+00C3, Qt::Key_Atilde. The
// case typed is not lost, since type() sends the character itself as the event's text.
Qt::Key keyFor(QChar c)
{
    if (c.unicode() < 128)
        return QTest::asciiToKey(static_cast<char>(c.unicode()));
    return static_cast<Qt::Key>(c.toUpper().unicode());
}

} // namespace

// The registry handed to the application, next to typed pointers to two of its services. The
// registry only takes factories, so the harness keeps these pointers to set the picked files and
// read the opened addresses.
struct HarnessPlatform {
    PlatformRegistry registry;
    std::shared_ptr<PickedFilesDialog> fileDialog = std::make_shared<PickedFilesDialog>();
    std::shared_ptr<RecordingUrlLauncher> urlLauncher = std::make_shared<RecordingUrlLauncher>();
};

// Draws a one-colour picture in memory and returns it as a JSON attachment. The bytes travel as
// Base64 because JSON strings cannot carry raw binary data.
QJsonObject WindowHarness::pngAttachment(const QString &filename, const QColor &color, QSize size)
{
    // RGB32 has no alpha channel, so the picture is opaque even for a translucent colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QJsonObject{{QStringLiteral("filename"), filename},
                       {QStringLiteral("content_type"), QStringLiteral("image/png")},
                       {QStringLiteral("data"), QString::fromLatin1(bytes.toBase64())}};
}

// Points the process at a temporary home. It has to run before the application object is created,
// because Qt picks its platform plugin then. The directory is static so that it lasts until the
// process ends and serves all harnesses in it.
void WindowHarness::prepareProcess()
{
    // Never the user's own settings, whether or not the test runs inside scripts/with-session.
    static QTemporaryDir home;
    // A platform chosen from outside wins, so the same tests can run on a real or nested display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
}

// Brings up the service, the settings and then the window. A failure is logged and leaves the
// constructor early instead of throwing, so a test has to check readiness before it uses the
// harness.
WindowHarness::WindowHarness(const QStringList &appArguments, const HarnessOptions &options)
    : m_service(options.serviceArguments)
    , m_appArguments(appArguments)
    , m_notices(options.notices)
    , m_library(QStringLiteral(KESTRIM_APP_LIBRARY))
{
    if (!m_service.isReady()) {
        fail(QStringLiteral("kestrim-server did not start:\n") + m_service.log());
        return;
    }
    // The hook can put something between the application and the service, as the soak test does
    // with its fault proxy. Only the application uses this address; devPost() and
    // deliverTogether() go straight to the service, so injected faults do not touch them.
    m_clientServiceUrl = options.clientServiceUrl ? options.clientServiceUrl(m_service.url()) : m_service.url();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
    // Written before start() so that the application finds the delay at its first read. The paths
    // set above must come first, or the value would land in another settings folder. The temporary
    // object writes it out when it is destroyed.
    QSettings(QStringLiteral("Kestrim"), QStringLiteral("Kestrim Mail"))
        .setValue(QStringLiteral("send_delay_seconds"), options.sendDelaySeconds);
    m_ready = start();
}

QStringList WindowHarness::scriptFaults() const
{
    // What a screen does wrong rather than what it merely says: a script error, a read through
    // null or undefined, a call on a destroyed object, an attached property on what cannot carry it
    // (an accessible name on a pop-up never reaches the accessibility tree).
    static const QRegularExpression fault(QStringLiteral(
        "TypeError|ReferenceError|RangeError|of null|of undefined|is not a function|destroyed|deleted|must be attached to"));
    // The warnings are gathered over the harness's whole life: restart() does not clear them, so
    // faults from before a restart are still reported here.
    QStringList out;
    for (const QString &w : m_scriptWarnings) {
        if (fault.match(w).hasMatch())
            out.append(w);
    }
    return out;
}

// Stops explicitly so that the window goes before the engine, whatever order the members are
// declared in.
WindowHarness::~WindowHarness()
{
    stop();
}

// Builds a fresh engine and window, calls the library's entry point and waits until the window can
// take keys. Each failure is logged and answered with false; whatever was built by then stays
// until stop(). It serves both the first start and restart(), so it must not assume a first run.
bool WindowHarness::start()
{
    // As the host names the program: the default settings and the probe at start-up depend on it.
    QCoreApplication::setApplicationName(QStringLiteral("Kestrim Mail"));
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrim"));
    // The user settings path is cached by Qt on first use, so point it at this harness explicitly.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_config.path());
    // The application's data (kept drafts) too: read afresh by Qt at each use.
    qputenv("XDG_DATA_HOME", (m_config.path() + QStringLiteral("/data")).toUtf8());

    // Built once and kept by stop(), so the stored session, the picked files and the recorded
    // addresses carry over a restart as they would on a real machine.
    if (!m_platform) {
        m_platform = std::make_shared<HarnessPlatform>();
        // Local copies of the shared pointers are captured by the factories below, so these share
        // ownership of the services and do not depend on the harness.
        auto store = m_store;
        auto dialog = m_platform->fileDialog;
        auto launcher = m_platform->urlLauncher;
        m_platform->registry.registerFileDialog([dialog] { return dialog; });
        m_platform->registry.registerSecureStore([store] { return store; });
        m_platform->registry.registerTray([] { return std::make_shared<NoTray>(); });
        m_platform->registry.registerUrlLauncher([launcher] { return launcher; });
        if (m_notices)
            m_platform->registry.registerNotices(m_notices);
    }

    m_engine = std::make_unique<QQmlEngine>();
    // The engine is also the context object, so the connection ends with it and a restart does not
    // leave a second one behind.
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(), [this](const QList<QQmlError> &warnings) {
        for (const QQmlError &w : warnings)
            m_scriptWarnings.append(w.toString());
    });
    m_window = std::make_unique<QQuickWindow>();
    m_window->setTitle(QStringLiteral("Kestrim Mail"));
    // A fixed size keeps the layout the same between runs. It also sets the area in which click()
    // accepts an item's centre, unless a test resizes the window.
    m_window->setGeometry(10, 10, 1280, 720);
    m_window->setColor(Qt::white);

    // stop() does not unload the library, so a restart skips the load. Static data inside the
    // library therefore survives a restart, unlike in a new process.
    if (!m_library.isLoaded() && !m_library.load()) {
        fail(QStringLiteral("the application library could not be loaded: ") + m_library.errorString());
        return false;
    }
    // The symbol is looked up by name and cast without any check of its signature, so
    // KestrimAppMain must match what the library exports.
    auto entry = reinterpret_cast<KestrimAppMain>(m_library.resolve(KESTRIM_APP_MAIN_SYMBOL));
    if (!entry) {
        fail(QStringLiteral("the application library has no entry point"));
        return false;
    }
    // The service option comes first, then the test's own arguments. They are passed again at each
    // restart, so a link given to the constructor is handed over once more.
    const QStringList arguments = QStringList{QStringLiteral("--service"), m_clientServiceUrl.toString()}
        + m_appArguments;
    // Lives until start() returns; the argument pointers must not be used after that.
    CommandLine argv(arguments);
    // The engine, window and registry are lent as raw pointers and stay owned by the harness. Zero
    // means started; any other answer is reported as a failure.
    const int started = entry(m_engine.get(), m_window.get(), &m_platform->registry, argv.count(), argv.data());
    if (started != 0) {
        fail(QStringLiteral("the entry point answered %1").arg(started));
        return false;
    }

    m_window->show();
    m_window->requestActivate();
    // Showing a window is asynchronous. Without this wait the first click or key could be sent
    // before the window is on screen.
    if (!QTest::qWaitForWindowExposed(m_window.get(), kDefaultTimeoutMs)) {
        fail(QStringLiteral("the window was never exposed"));
        return false;
    }
    // Key events go to the active window's focus item.
    if (!QTest::qWaitForWindowActive(m_window.get(), kDefaultTimeoutMs)) {
        fail(QStringLiteral("the window never became active"));
        return false;
    }
    return true;
}

// Takes the application down but keeps the service, the store, the settings folder and the
// platform services for the next start(). Calling it twice, or after a failed start, does no harm,
// since resetting an empty pointer does nothing.
void WindowHarness::stop()
{
    // The host's order: the window (and the item tree) first, then the engine with the root.
    m_window.reset();
    m_engine.reset();
    // Carries out pending deleteLater() calls now. They would otherwise wait for the event loop,
    // and objects of the old run could still be alive during the next start.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_ready = false;
}

// A new run in the same process, against the same service, store and settings. Item pointers taken
// before it are invalid afterwards and have to be looked up again.
bool WindowHarness::restart()
{
    stop();
    m_ready = start();
    return m_ready;
}

// Passes a later start's command line to the running application, as the single-copy test does
// when its channel reports one. True means the entry was called, not that the window has already
// reacted, so callers wait for the effect.
bool WindowHarness::handOver(const QStringList &arguments)
{
    auto activate = reinterpret_cast<KestrimAppActivate>(m_library.resolve(KESTRIM_APP_ACTIVATE_SYMBOL));
    if (!activate) {
        fail(QStringLiteral("the application library has no activation entry"));
        return false;
    }
    CommandLine argv(arguments);
    activate(argv.count(), argv.data());
    return true;
}

// Everything opened since the harness was built, restarts included; empty if the start failed
// before the platform services existed.
QList<QUrl> WindowHarness::openedUrls() const
{
    return m_platform ? m_platform->urlLauncher->opened : QList<QUrl>{};
}

// Has to be called before the click that opens the dialog, which answers with the list as it is at
// that moment.
void WindowHarness::setPickedFiles(const QStringList &paths)
{
    if (m_platform)
        m_platform->fileDialog->answer = paths;
}

// Only logs the reason. The test fails when the caller's false or empty answer reaches a QVERIFY.
// noquote keeps the line breaks of a service log readable.
void WindowHarness::fail(const QString &line) const
{
    qWarning().noquote() << "e2e:" << line;
}

// Compares the whole object name. Repeated rows may share one name, in which case all of them are
// returned in tree order.
QList<QQuickItem *> WindowHarness::items(const QString &name, Hidden hidden) const
{
    return findItems([&name](QQuickItem *item) { return item->objectName() == name; }, hidden);
}

// Answers an empty list while there is no window, so lookups between stop() and start() find
// nothing instead of crashing.
QList<QQuickItem *> WindowHarness::findItems(const std::function<bool(QQuickItem *)> &wanted, Hidden hidden) const
{
    QList<QQuickItem *> found;
    if (m_window)
        collect(m_window->contentItem(), wanted, hidden, found);
    return found;
}

// The first match in tree order when several items share the name. The scene owns the item, so the
// pointer is good only until the screen changes.
QQuickItem *WindowHarness::item(const QString &name, Hidden hidden) const
{
    const auto found = items(name, hidden);
    return found.isEmpty() ? nullptr : found.first();
}

// A missing item and an item with empty text both give an empty string, so a check for emptiness
// should follow one that the item exists.
QString WindowHarness::text(const QString &name) const
{
    return property(name, "text").toString();
}

// An invalid QVariant stands for a missing item or property. It converts to false, 0 or an empty
// string, which lets conditions in waitFor() read properties of items that have not appeared yet.
QVariant WindowHarness::property(const QString &name, const char *prop) const
{
    QQuickItem *found = item(name);
    return found ? found->property(prop) : QVariant();
}

QStringList WindowHarness::visibleNames() const
{
    QStringList names;
    if (m_window)
        collectNames(m_window->contentItem(), names);
    return names;
}

// The lambda builds the list of visible names from the scene at the time it is called, so it can
// describe the screen as it stood when the wait gave up. The condition may run many times and must
// cope with items that are not there yet.
bool WindowHarness::waitFor(const std::function<bool()> &condition, const QString &what, int timeoutMs) const
{
    return waitUntil(
        condition, what, [this] { return QStringLiteral("visible: ") + visibleNames().join(QStringLiteral(", ")); },
        std::chrono::milliseconds(timeoutMs));
}

// Looks the item up again after the wait, so the caller gets the item that carries the name now.
QQuickItem *WindowHarness::waitForItem(const QString &name, int timeoutMs) const
{
    if (!waitFor([&] { return item(name) != nullptr; }, QStringLiteral("item \"%1\"").arg(name), timeoutMs))
        return nullptr;
    return item(name);
}

// An item that never existed satisfies this too, so a test should first have seen the item if its
// disappearance is the point.
bool WindowHarness::waitForGone(const QString &name, int timeoutMs) const
{
    return waitFor([&] { return item(name) == nullptr; }, QStringLiteral("item \"%1\" to go").arg(name), timeoutMs);
}

// Either name is enough, so the wait works with whichever of the two signed-in screens the
// application shows.
bool WindowHarness::waitSignedIn(int timeoutMs) const
{
    return waitFor([&] { return item(QStringLiteral("accounts-shell")) || item(QStringLiteral("signedInEmail")); },
                   QStringLiteral("the signed-in screen (\"accounts-shell\" or \"signedInEmail\")"), timeoutMs);
}

// Waits for the item to be usable, then for it to stop moving, and presses the left button at its
// centre. True means the click was sent; what it causes has to be waited for separately.
bool WindowHarness::click(const QString &name)
{
    QQuickItem *target = nullptr;
    const bool ready = waitFor(
        [&] {
            target = item(name);
            return target && target->isEnabled();
        },
        QStringLiteral("item \"%1\" to be visible and enabled, to click it").arg(name));
    if (!ready)
        return false;
    // Pages slide in and menus grow from their button: click only once the item stands still, or the
    // press lands where it was a frame ago.
    QPointF centre;
    // Counts checks in a row with an unchanged centre; any movement sets it back to 0. For x
    // positions 40, 60, 80, 80, 80, 80, 80, 80 it runs 0, 0, 0, 1, 2, 3, 4, 5 and the click may go
    // ahead.
    int still = 0;
    const bool settled = waitFor(
        [&] {
            QQuickItem *now = item(name);
            if (!now)
                return false;
            // Looked up anew at each check, because a screen change can replace the item with
            // another of the same name and leave the old pointer dangling.
            target = now;
            // Scene coordinates are what mouseClick() expects for a window, so the position
            // includes each parent's offset and scrolling.
            const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            still = (at == centre) ? still + 1 : 0;
            centre = at;
            return still >= 5;
        },
        QStringLiteral("item \"%1\" to stand still, to click it").arg(name));
    if (!settled)
        return false;
    // Nothing is scrolled into view here. In a 1280 by 720 window an item centred at (640, 900) is
    // refused with a message, since a press there would hit nothing.
    if (!QRectF(QPointF(0, 0), QSizeF(m_window->size())).contains(centre)) {
        fail(QStringLiteral("item \"%1\" has its centre (%2, %3) outside the window")
                 .arg(name)
                 .arg(centre.x())
                 .arg(centre.y()));
        return false;
    }
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

// Gives the named item the keyboard and waits until it really has it; keys sent earlier would go
// to whichever item held the focus before.
bool WindowHarness::focus(const QString &name)
{
    QQuickItem *target = nullptr;
    const bool ready = waitFor(
        [&] {
            target = item(name);
            return target && target->isEnabled();
        },
        QStringLiteral("item \"%1\" to be visible and enabled, to type into it").arg(name));
    if (!ready)
        return false;
    target->forceActiveFocus(Qt::OtherFocusReason);
    // A field is often a focus scope around the input that takes the keys.
    return waitFor(
        [&] {
            // Accepts the item itself or anything inside it. The window has no focus item at
            // times, hence the null check.
            QQuickItem *focused = m_window->activeFocusItem();
            return focused && (focused == target || target->isAncestorOf(focused));
        },
        QStringLiteral("keyboard focus in \"%1\"").arg(name));
}

// Adds to what the field already holds. To replace its text, call clearText() first, as the
// wrong-password test does.
bool WindowHarness::typeText(const QString &name, const QString &text)
{
    if (!focus(name))
        return false;
    type(text);
    return true;
}

// Sends the keys to whatever has the focus, without checking it; typeText() is the form that sets
// the focus first. No Shift is pressed for capitals, because the event's text already carries the
// right character.
void WindowHarness::type(const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, m_window.get(), keyFor(c), QString(c), Qt::NoModifier);
}

// Selects everything with the platform's own shortcut and deletes it. The result is not checked,
// so a test that depends on an empty field compares its text afterwards.
bool WindowHarness::clearText(const QString &name)
{
    if (!focus(name))
        return false;
    QTest::keySequence(m_window.get(), QKeySequence::SelectAll);
    QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    return true;
}

void WindowHarness::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window.get(), key, modifiers);
}

// Opens the palette with Ctrl+K and returns once its field has the keyboard, so that type() can
// follow directly.
bool WindowHarness::openPalette()
{
    // A palette still closing holds the keys as long as it shows.
    if (!waitForGone(QStringLiteral("command-palette-field")))
        return false;
    key(Qt::Key_K, Qt::ControlModifier);
    return waitFor(
        [&] {
            // Walks from the focused item up through its parents, because the focus usually sits
            // on an input inside the named field rather than on the field itself.
            for (QQuickItem *it = m_window->activeFocusItem(); it; it = it->parentItem()) {
                if (it->objectName() == QLatin1String("command-palette-field"))
                    return true;
            }
            return false;
        },
        QStringLiteral("the keyboard in the palette's field"));
}

// Filters the palette by the text, waits for the row of the given id and presses Enter. The text
// should be specific enough to make that row the chosen one, since Enter goes to the palette and
// not to the row. The palette's closing is what counts as success.
bool WindowHarness::runCommand(const QString &text, const QString &id)
{
    if (!openPalette())
        return false;
    type(text);
    if (!waitForItem(QStringLiteral("command-") + id))
        return false;
    key(Qt::Key_Return);
    return waitForGone(QStringLiteral("command-palette-field"));
}

// An empty address or password stands for the demo account's, so an empty field cannot be tried
// through this call. The chain stops at its first failed step, whose wait has then already been
// reported.
bool WindowHarness::signIn(const QString &email, const QString &password)
{
    return waitForItem(QStringLiteral("loginPage"))
        && typeText(QStringLiteral("email"), email.isEmpty() ? demoEmail() : email)
        && typeText(QStringLiteral("password"), password.isEmpty() ? demoPassword() : password)
        && click(QStringLiteral("submit")) && waitSignedIn();
}

// Posts JSON to a development route and waits for the answer. No answer in time or a status
// outside 200 to 299 gives nullopt; success with a body that is not a JSON object gives an empty
// object, so callers can tell the two apart.
std::optional<QJsonObject> WindowHarness::devPost(const QString &path, const QJsonObject &body)
{
    QNetworkAccessManager network;
    // The path is appended as text, so it must begin with a slash and have its special characters
    // encoded already.
    QNetworkRequest request(QUrl(m_service.url().toString() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("X-Kestrim-Dev-Token", m_service.devToken());
    QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // The wait runs the event loop, so the application goes on working meanwhile and may show the
    // effect before this returns. deliverTogether() exists for tests that must avoid that.
    const bool finished = QTest::qWaitFor([reply] { return reply->isFinished(); }, kDefaultTimeoutMs);
    const QByteArray answer = finished ? reply->readAll() : QByteArray();
    // Stays 0 when the request ended without an HTTP answer, such as a refused connection; the
    // range check below then treats it as a failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Body and status have been copied out by now, so the reply can go on all paths, including a
    // timeout with the request still open.
    delete reply;
    if (!finished) {
        fail(QStringLiteral("POST %1 got no answer").arg(path));
        return std::nullopt;
    }
    if (status < 200 || status >= 300) {
        fail(QStringLiteral("POST %1 answered %2: %3").arg(path).arg(status).arg(QString::fromUtf8(answer)));
        return std::nullopt;
    }
    return QJsonDocument::fromJson(answer).object();
}

// Delivers one message per subject, in order, each over its own connection. It stops at the first
// failure, and messages sent before that stay delivered. An empty list succeeds without contacting
// the service.
bool WindowHarness::deliverTogether(const QString &to, const QString &from, const QStringList &subjects)
{
    // Blocking sockets: the waits below handle no event, so the window hears of the messages only afterwards.
    const QUrl url = m_service.url();
    for (const QString &subject : subjects) {
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("mailbox"), to},
                                                          {QStringLiteral("from"), from},
                                                          {QStringLiteral("subject"), subject},
                                                          {QStringLiteral("text"), subject}})
                                    .toJson(QJsonDocument::Compact);
        // The request is written by hand, so the Host header with its port has to be put together
        // here.
        const QByteArray host = url.host().toUtf8() + ':' + QByteArray::number(url.port());
        QTcpSocket socket;
        socket.connectToHost(url.host(), static_cast<quint16>(url.port()));
        if (!socket.waitForConnected(kDefaultTimeoutMs)) {
            fail(QStringLiteral("deliver: no connection to the service"));
            return false;
        }
        // Content-Length counts the bytes of the UTF-8 body, not its characters: "Olá" is three
        // characters but four bytes. A count of characters would make the service cut the JSON
        // short.
        socket.write("POST /dev/deliver HTTP/1.1\r\nHost: " + host
                     + "\r\nContent-Type: application/json\r\nConnection: close\r\nX-Kestrim-Dev-Token: "
                     + m_service.devToken() + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
                     + body);
        QByteArray answer;
        // "Connection: close" has the service hang up after its answer, which ends this loop
        // without reading the length of the answer.
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kDefaultTimeoutMs))
            answer += socket.readAll();
        // Picks up bytes that arrived together with the disconnection, after which the loop no
        // longer runs.
        answer += socket.readAll();
        // Matches any 2xx status by its first digit: "HTTP/1.1 201" passes, "HTTP/1.1 404" does
        // not.
        if (!answer.startsWith("HTTP/1.1 2")) {
            fail(QStringLiteral("deliver: the service answered ") + QString::fromUtf8(answer.left(200)));
            return false;
        }
    }
    return true;
}

int WindowHarness::deliverMail(const QString &to, const QString &from, const QString &subject, const QString &text)
{
    const auto answer = devPost(QStringLiteral("/dev/deliver"),
                                QJsonObject{{QStringLiteral("mailbox"), to},
                                            {QStringLiteral("from"), from},
                                            {QStringLiteral("subject"), subject},
                                            {QStringLiteral("text"), text}});
    // Gives the new message's uid, or -1 when the request failed or the answer has no usable
    // number, so callers test for a value above 0.
    return answer ? answer->value(QStringLiteral("uid")).toInt(-1) : -1;
}

bool WindowHarness::breakPassword(const QString &mailbox, const QString &newPassword)
{
    QJsonObject body;
    // Without a new password the key is left out of the body altogether, instead of being sent as
    // an empty string.
    if (!newPassword.isEmpty())
        body.insert(QStringLiteral("password"), newPassword);
    // The address is one path segment, so it is percent-encoded and its "@" becomes "%40". Only
    // one arg() call follows the template; another one could take that "%40" for a place marker.
    const QString path =
        QStringLiteral("/dev/mailboxes/%1/break").arg(QString::fromLatin1(QUrl::toPercentEncoding(mailbox)));
    return devPost(path, body).has_value();
}

// Renders the window's current content and saves it in the format the file name's ending stands
// for. Without a window it answers false and logs nothing.
bool WindowHarness::screenshot(const QString &path) const
{
    if (!m_window)
        return false;
    const bool saved = m_window->grabWindow().save(path);
    if (!saved)
        fail(QStringLiteral("could not save a screenshot to %1").arg(path));
    return saved;
}
