// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in window kept running while mail arrives every second and the service misbehaves: it is
// killed and restarted on the same port and data, a share of its answers are errors or broken bodies
// (a fault proxy in front of it), and its event stream is cut in the middle of events. At the end every
// delivered message is in the list once, the "no connection" notice was shown and went away, and a
// draft survived a failed send. Prints the memory slope after warm-up and the CPU used while idle.
//
// The short form runs in scripts/test; KESTRIM_SOAK_SECONDS=1800 runs the long one by hand.
#include "fault_proxy.h"
#include "window_harness.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

const QString offlineText = QStringLiteral("Sem conexão com o servidor.");

double rssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Least-squares slope of (seconds, MB) samples, in MB per minute.
double slopePerMinute(const QList<std::pair<double, double>> &samples)
{
    const double n = double(samples.size());
    if (n < 2)
        return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto &[x, y] : samples) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d * 60.0;
}

bool showsText(WindowHarness &h, const QString &text)
{
    return !h.findItems([&](QQuickItem *i) { return i->property("text").toString() == text; }).isEmpty();
}

// Runs the event loop for `ms` (the window keeps working meanwhile).
void run(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestE2ESoak : public QObject
{
    Q_OBJECT
public:
    TestE2ESoak()
    {
        // Qt Test's watchdog ends a test function after 5 minutes; the long form runs longer by design.
        const int seconds = qEnvironmentVariableIntValue("KESTRIM_SOAK_SECONDS");
        if (seconds > 120 && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((qint64(seconds) + 300) * 1000));
    }

private Q_SLOTS:
    void mailKeepsArrivingThroughRestartsAndFaults()
    {
        const int seconds = qEnvironmentVariableIntValue("KESTRIM_SOAK_SECONDS") > 0
            ? qEnvironmentVariableIntValue("KESTRIM_SOAK_SECONDS")
            : 60;
        QTemporaryDir data;
        QVERIFY(data.isValid());
        FaultProxy proxy(20261214);
        HarnessOptions options;
        options.serviceArguments = {QStringLiteral("--db"), data.filePath(QStringLiteral("soak.db"))};
        options.clientServiceUrl = [&proxy](const QUrl &service) {
            proxy.setUpstream(service);
            return proxy.url();
        };
        WindowHarness h({}, options);
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(h.waitForItem(QStringLiteral("page-1")));

        // A draft is kept through a send the service fails.
        QVERIFY(h.click(QStringLiteral("menu-compose")));
        QVERIFY(h.typeText(QStringLiteral("recipient-to"), QStringLiteral("joao@exemplo.com.br,")));
        QVERIFY(h.typeText(QStringLiteral("compose-subject"), QStringLiteral("Rascunho resistente")));
        QVERIFY(h.typeText(QStringLiteral("compose-body"), QStringLiteral("Não pode se perder.")));
        proxy.failNext("POST", "/v1/send", 500);
        QVERIFY(h.click(QStringLiteral("compose-send")));
        QVERIFY(h.waitFor([&] { return !h.text(QStringLiteral("compose-error-text")).isEmpty(); },
                          QStringLiteral("the failed send explained")));
        QCOMPARE(h.text(QStringLiteral("compose-subject")), QStringLiteral("Rascunho resistente"));
        QCOMPARE(h.text(QStringLiteral("compose-body")), QStringLiteral("Não pode se perder."));
        QVERIFY(h.waitFor([&] { return h.property(QStringLiteral("compose-send"), "enabled").toBool(); },
                          QStringLiteral("\"Enviar\" enabled again")));
        QVERIFY(h.click(QStringLiteral("compose-send")));
        QVERIFY(h.waitForGone(QStringLiteral("compose-window")));

        // The flood, with faults.
        proxy.setFaults({0.05, 0.03});
        QStringList delivered;
        int failedDeliveries = 0;
        bool sawOffline = false;
        bool serviceDown = false;
        bool restartFailed = false;
        QList<std::pair<double, double>> memory;
        QElapsedTimer clock;
        clock.start();
        const double warmUp = seconds * 0.25;

        QTimer tick;
        int second = 0;
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            ++second;
            if (second % 20 == 10) { // the service crashes; back three seconds later
                h.service().kill();
                serviceDown = true;
            } else if (serviceDown && second % 20 == 13) {
                restartFailed = restartFailed || !h.service().start();
                serviceDown = false;
            }
            if (serviceDown) {
                // What a user does when nothing seems to happen: the inbox again.
                h.click(QStringLiteral("folder-INBOX"));
            } else {
                const QString subject = QStringLiteral("Soak %1").arg(second, 5, 10, QLatin1Char('0'));
                if (h.deliverMail(h.demoEmail(), QStringLiteral("carga@exemplo.com.br"), subject,
                                  QStringLiteral("Mensagem %1").arg(second))
                    > 0)
                    delivered.append(subject);
                else
                    ++failedDeliveries;
            }
            if (second % 7 == 0)
                proxy.cutStreams();
            if (clock.elapsed() / 1000.0 >= warmUp && second % 5 == 0)
                memory.append({clock.elapsed() / 1000.0, rssMb()});
        });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &watch,
                         [&] { sawOffline = sawOffline || showsText(h, offlineText); });
        tick.start(1000);
        watch.start(200);
        run(seconds * 1000);
        tick.stop();
        if (serviceDown)
            QVERIFY(h.service().start());
        proxy.setFaults({});
        QVERIFY2(!restartFailed, "the service did not come back on its port");

        QVERIFY2(sawOffline, "the \"no connection\" notice never showed while the service was down");
        QVERIFY(h.waitFor([&] { return !showsText(h, offlineText); },
                          QStringLiteral("the notice gone once the service is back"), 30000));

        // Every delivered message is listed once: the narrow window's endless list, loaded to its end.
        h.window()->resize(700, 720);
        auto *list = h.waitForItem(QStringLiteral("message-list"));
        QVERIFY(list);
        QObject *mailbox = list->parentItem() ? list->parentItem()->property("mailbox").value<QObject *>() : nullptr;
        auto *model = list->property("model").value<QAbstractItemModel *>();
        QVERIFY(model && mailbox);
        const int subjectRole = model->roleNames().key("subject");
        QStringList listed;
        // A stream cut near the end comes back after at most the longest reconnection wait (60 s), then resyncs.
        const bool complete = h.waitFor(
            [&] {
                QMetaObject::invokeMethod(list, "positionViewAtEnd");
                listed.clear();
                for (int r = 0; r < model->rowCount(); ++r) {
                    const QString s = model->data(model->index(r, 0), subjectRole).toString();
                    if (s.startsWith(QLatin1String("Soak ")))
                        listed.append(s);
                }
                return !mailbox->property("hasMore").toBool() && listed.size() >= delivered.size();
            },
            QStringLiteral("every delivered message in the list"), 90000);
        const QSet<QString> unique(listed.cbegin(), listed.cend());
        QStringList missing;
        for (const QString &s : std::as_const(delivered)) {
            if (!unique.contains(s))
                missing.append(s);
        }
        QVERIFY2(complete && missing.isEmpty(),
                 qPrintable(QStringLiteral("missing: %1").arg(missing.join(QStringLiteral(", ")))));
        QCOMPARE(listed.size(), unique.size()); // none twice

        // Idle: nothing arrives, nothing should run.
        run(2000);
        const double cpuBefore = cpuSeconds();
        run(5000);
        const double idleCpu = cpuSeconds() - cpuBefore;

        const auto c = proxy.counters();
        std::printf(
            "soak: %d s, %lld delivered (%d refused while down), forwarded %d, injected 500s %d, broken bodies %d, "
            "streams cut %d; RSS %.1f MB at the end, slope after warm-up %.2f MB/min; CPU while idle %.3f s in 5 s\n",
            seconds, static_cast<long long>(delivered.size()), failedDeliveries, c.forwarded, c.serverErrors,
            c.malformed, c.streamsCut, rssMb(), slopePerMinute(memory), idleCpu);
        std::fflush(stdout);
        QVERIFY(c.streamsCut > 0);
        // A busy loop left behind would use the core; an idle window uses next to nothing.
        QVERIFY2(idleCpu < 2.5, qPrintable(QStringLiteral("%1 s of CPU in 5 idle seconds").arg(idleCpu)));
    }
};

KESTRIM_E2E_MAIN(TestE2ESoak)
#include "tst_e2e_soak.moc"
