// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random user in the real window: it presses visible, enabled controls found by their
// identity keys, types keys (the mailbox's shortcuts among them), resizes across the layouts'
// breakpoints and lets mail arrive, while the local service runs. A crash, a script fault (a read
// through null, a call on a destroyed object) or a window that stops drawing fails the run and
// names its seed; the same seed plays the same choices again.
//
//   KESTRIM_MONKEY_SECONDS  how long it plays (60 by default)
//   KESTRIM_MONKEY_SEED     the seed (a fixed one by default; "random" picks one and prints it)
//   KESTRIM_MONKEY_VERBOSE  1 prints every step
#include "window_harness.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>

#include <deque>

namespace {

constexpr int kFrameTimeoutMs = 5000;

// A control a user can press: a button of any kind, or an item that answers a click or a tap.
bool pressable(QQuickItem *item)
{
    if (item->objectName().isEmpty() || !item->isEnabled() || item->width() < 4 || item->height() < 4)
        return false;
    if (item->inherits("QQuickAbstractButton"))
        return true;
    const QMetaObject *meta = item->metaObject();
    return meta->indexOfSignal("clicked()") >= 0 || meta->indexOfSignal("tapped()") >= 0
        || meta->indexOfSignal("activated()") >= 0;
}

// Seen by the user: opaque all the way up, and its centre inside the window.
bool shown(QQuickItem *item, const QSize &window)
{
    for (QQuickItem *it = item; it; it = it->parentItem()) {
        if (it->opacity() <= 0.01)
            return false;
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return centre.x() >= 0 && centre.y() >= 0 && centre.x() < window.width() && centre.y() < window.height();
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char *name;
};

const Key kKeys[] = {
    {Qt::Key_Tab, Qt::NoModifier, "Tab"},       {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_Escape, Qt::NoModifier, "Escape"}, {Qt::Key_Return, Qt::NoModifier, "Return"},
    {Qt::Key_Space, Qt::NoModifier, "Space"},   {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_Up, Qt::NoModifier, "Up"},         {Qt::Key_J, Qt::NoModifier, "j"},
    {Qt::Key_K, Qt::NoModifier, "k"},           {Qt::Key_X, Qt::NoModifier, "x"},
    {Qt::Key_E, Qt::NoModifier, "e"},           {Qt::Key_S, Qt::NoModifier, "s"},
    {Qt::Key_O, Qt::NoModifier, "o"},           {Qt::Key_U, Qt::ShiftModifier, "Shift+U"},
    {Qt::Key_NumberSign, Qt::NoModifier, "#"},  {Qt::Key_Slash, Qt::NoModifier, "/"},
    {Qt::Key_C, Qt::NoModifier, "c"},           {Qt::Key_N, Qt::ControlModifier, "Ctrl+N"},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"}, {Qt::Key_Return, Qt::ControlModifier, "Ctrl+Return"},
    {Qt::Key_Delete, Qt::NoModifier, "Delete"}, {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
};

const QSize kSizes[] = {{700, 720}, {839, 700}, {1000, 720}, {1099, 720}, {1280, 720}, {1400, 900}};

} // namespace

class TestE2EMonkey : public QObject
{
    Q_OBJECT
public:
    TestE2EMonkey()
    {
        // Qt Test's watchdog ends a test function after 5 minutes; the long form plays longer by design.
        const int seconds = qEnvironmentVariableIntValue("KESTRIM_MONKEY_SECONDS");
        if (seconds > 120 && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((qint64(seconds) + 300) * 1000));
    }

    // The window draws a frame within the limit: it is not frozen.
    static bool drawsAFrame(WindowHarness &h)
    {
        bool drawn = false;
        const QMetaObject::Connection c = QObject::connect(h.window(), &QQuickWindow::frameSwapped, h.window(),
                                                           [&] { drawn = true; });
        h.window()->update();
        const bool ok = h.waitFor([&] { return drawn; }, QStringLiteral("a frame"), kFrameTimeoutMs);
        QObject::disconnect(c);
        return ok;
    }

private Q_SLOTS:
    void playsWithoutBreakingAnything()
    {
        const QByteArray seedText = qgetenv("KESTRIM_MONKEY_SEED");
        const quint32 seed = seedText == "random" ? QRandomGenerator::global()->generate()
            : seedText.isEmpty()                  ? 20261214u
                                                  : seedText.toUInt();
        const int seconds = qEnvironmentVariableIsSet("KESTRIM_MONKEY_SECONDS")
            ? qEnvironmentVariableIntValue("KESTRIM_MONKEY_SECONDS")
            : 60;
        const bool verbose = qEnvironmentVariableIntValue("KESTRIM_MONKEY_VERBOSE") == 1;
        qInfo("monkey: seed %u for %d s (KESTRIM_MONKEY_SEED=%u replays it)", seed, seconds, seed);
        QRandomGenerator random(seed);

        WindowHarness h;
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());

        std::deque<QString> recent;
        const auto did = [&](int step, const QString &what) {
            const QString line = QStringLiteral("%1: %2").arg(step).arg(what);
            if (verbose)
                qInfo().noquote() << line;
            recent.push_back(line);
            if (recent.size() > 25)
                recent.pop_front();
        };
        const auto lastSteps = [&] {
            QStringList lines(recent.begin(), recent.end());
            return QStringLiteral("seed %1, last steps:\n  %2").arg(seed).arg(lines.join(QStringLiteral("\n  ")));
        };

        QElapsedTimer clock;
        clock.start();
        int step = 0;
        int delivered = 0;
        while (clock.elapsed() < qint64(seconds) * 1000) {
            ++step;
            if (h.item(QStringLiteral("loginPage"))) {
                did(step, QStringLiteral("signs in again"));
                QVERIFY2(h.signIn(), qPrintable(lastSteps()));
                continue;
            }
            const quint32 dice = random.bounded(100u);
            if (dice < 55) {
                const QSize size = h.window()->size();
                const QList<QQuickItem *> controls = h.findItems(
                    [&](QQuickItem *it) { return pressable(it) && shown(it, size); });
                if (controls.isEmpty())
                    continue;
                QQuickItem *target = controls.at(int(random.bounded(quint32(controls.size()))));
                const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
                did(step, QStringLiteral("clicks %1").arg(target->objectName()));
                QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
            } else if (dice < 88) {
                const Key &key = kKeys[random.bounded(quint32(std::size(kKeys)))];
                QQuickItem *focused = h.window()->activeFocusItem();
                if (focused && focused->property("cursorPosition").isValid() && random.bounded(2u) == 0) {
                    did(step, QStringLiteral("types into %1").arg(focused->objectName()));
                    h.type(QStringLiteral("ana@"));
                } else {
                    did(step,
                        QStringLiteral("presses %1 on %2")
                            .arg(QLatin1String(key.name), focused ? focused->objectName() : QString()));
                    h.key(key.key, key.modifiers);
                }
            } else if (dice < 95) {
                const QSize size = kSizes[random.bounded(quint32(std::size(kSizes)))];
                did(step, QStringLiteral("resizes to %1x%2").arg(size.width()).arg(size.height()));
                h.window()->resize(size);
            } else {
                did(step, QStringLiteral("lets mail arrive"));
                h.deliverMail(h.demoEmail(), QStringLiteral("macaco@exemplo.com.br"),
                              QStringLiteral("Mensagem %1").arg(++delivered),
                              QStringLiteral("Chegou durante o passo %1.").arg(step));
            }
            QVERIFY2(drawsAFrame(h), qPrintable(QStringLiteral("the window stopped drawing; ") + lastSteps()));
            const QStringList faults = h.scriptFaults();
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n')) + QLatin1Char('\n') + lastSteps()));
        }
        qInfo("monkey: %d steps, %d messages delivered, seed %u", step, delivered, seed);
    }
};

KESTRIM_E2E_MAIN(TestE2EMonkey)
#include "tst_e2e_monkey.moc"
