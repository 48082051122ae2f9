// SPDX-License-Identifier: GPL-3.0-or-later
// The ways networks really fail, through the fault proxy in front of the local service: a renewal
// that cannot be done when the access token lapses (the window stays signed in, the draft stays,
// the notice says so once and goes by itself), an event stream that goes silent (replaced, and the
// mail that came meanwhile shows), and a network's sign-in page answering in the service's place
// (the client does not reload in a storm).
#include "fault_proxy.h"
#include "window_harness.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QDir>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTimer>

namespace {

bool showsSubject(const WindowHarness &h, const QString &subject)
{
    const QList<QQuickItem *> rows = h.items(QStringLiteral("subject"));
    return std::any_of(rows.cbegin(), rows.cend(),
                       [&](QQuickItem *i) { return i->property("text").toString() == subject; });
}

// Lets the window run for `ms` of real time (what the client does meanwhile is what is checked).
void letRun(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

HarnessOptions throughProxy(FaultProxy &proxy, const QStringList &serviceArguments = {})
{
    HarnessOptions options;
    options.serviceArguments = serviceArguments;
    options.clientServiceUrl = [&proxy](const QUrl &service) {
        proxy.setUpstream(service);
        return proxy.url();
    };
    return options;
}

} // namespace

class TestE2EFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRenewalOutageKeepsTheSessionAndTheDraft()
    {
        FaultProxy proxy(7);
        // Access tokens that last two seconds, so one lapses during the journey.
        WindowHarness h({}, throughProxy(proxy, {QStringLiteral("--access-ttl"), QStringLiteral("2")}));
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(h.waitForItem(QStringLiteral("page-1")));
        QVERIFY(h.click(QStringLiteral("menu-compose")));
        QVERIFY(h.typeText(QStringLiteral("compose-subject"), QStringLiteral("Proposta")));
        QVERIFY(h.typeText(QStringLiteral("compose-body"), QStringLiteral("Três parágrafos que não podem sumir.")));

        // The service's renewal is down; mail keeps arriving, and each arrival makes the list ask.
        proxy.failAll("POST", "/v1/auth/refresh", 503);
        QElapsedTimer sinceMail;
        int sent = 0;
        QVERIFY(h.waitFor(
            [&] {
                if (!sinceMail.isValid() || sinceMail.elapsed() > 1000) {
                    h.deliverMail(h.demoEmail(), QStringLiteral("joao@exemplo.com.br"),
                                  QStringLiteral("Durante %1").arg(++sent), QString());
                    sinceMail.start();
                }
                return h.item(QStringLiteral("offline-banner")) != nullptr;
            },
            QStringLiteral("the no-connection notice while the renewal is down"), 30000));
        QVERIFY(proxy.requestsTo("POST", "/v1/auth/refresh") > 0);
        letRun(3000);
        // Still signed in, the draft whole, the stored session kept, and the notice shown once.
        QVERIFY(!h.item(QStringLiteral("loginPage")));
        QVERIFY(h.item(QStringLiteral("compose-window")));
        QCOMPARE(h.text(QStringLiteral("compose-body")), QStringLiteral("Três parágrafos que não podem sumir."));
        QVERIFY(!h.store().values.isEmpty());
        QCOMPARE(h.items(QStringLiteral("offline-banner")).size(), 1);

        // The renewal works again: the notice goes without a click, and the mail shows.
        h.deliverMail(h.demoEmail(), QStringLiteral("joao@exemplo.com.br"), QStringLiteral("Depois da queda"),
                      QString());
        proxy.clearFailures();
        QVERIFY(h.waitForGone(QStringLiteral("offline-banner"), 30000));
        QVERIFY(h.waitFor([&] { return showsSubject(h, QStringLiteral("Depois da queda")); },
                          QStringLiteral("the mail that came meanwhile"), 30000));
        QCOMPARE(h.text(QStringLiteral("compose-body")), QStringLiteral("Três parágrafos que não podem sumir."));
        QVERIFY2(h.scriptFaults().isEmpty(), qPrintable(h.scriptFaults().join(QLatin1Char('\n'))));
    }

    // The inbox a start opens shows what it listed last time, even while the service cannot list it;
    // signing out leaves none of it on this computer.
    void theLastInboxShowsWhileTheServiceCannotListIt()
    {
        FaultProxy proxy(10);
        WindowHarness h({}, throughProxy(proxy));
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        const QString subject = QStringLiteral("Guardada para a próxima vez");
        QVERIFY(h.deliverMail(h.demoEmail(), QStringLiteral("joao@exemplo.com.br"), subject, QString()) > 0);
        QVERIFY(h.waitFor([&] { return showsSubject(h, subject); }, QStringLiteral("the delivered message")));
        const QString kept = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QStringLiteral("/inbox");
        QVERIFY(h.waitFor([&] { return QDir(kept).entryList(QDir::Files).size() >= 2; },
                          QStringLiteral("the folder list and first page kept")));

        // The service takes its time to list the folders and their messages (the renewal answers).
        proxy.holdAll("GET", "/v1/folders");
        QVERIFY(h.restart());
        QVERIFY(h.waitSignedIn());
        QVERIFY(h.waitFor([&] { return showsSubject(h, subject); }, QStringLiteral("the kept inbox on screen")));
        QVERIFY(proxy.requestsTo("GET", "/v1/folders") > 0);
        const QString later = QStringLiteral("Chegou durante a partida");
        QVERIFY(h.deliverMail(h.demoEmail(), QStringLiteral("joao@exemplo.com.br"), later, QString()) > 0);
        proxy.releaseHeld();
        QVERIFY(h.waitFor([&] { return showsSubject(h, later); }, QStringLiteral("the answers in its place")));

        // A start the service cannot list at all offers its retry, as without a kept inbox.
        proxy.failAll("GET", "/v1/folders", 503);
        QVERIFY(h.restart());
        QVERIFY(h.waitSignedIn());
        QVERIFY(h.waitForItem(QStringLiteral("retryButton")));
        proxy.clearFailures();
        QVERIFY(h.click(QStringLiteral("retryButton")));
        QVERIFY(h.waitFor([&] { return showsSubject(h, later); }, QStringLiteral("the inbox after the retry")));

        QVERIFY(h.click(QStringLiteral("signOut")));
        QVERIFY(h.waitForItem(QStringLiteral("loginPage")));
        QVERIFY(h.waitFor([&] { return !QDir(kept).exists(); }, QStringLiteral("nothing of the inbox left")));
        QVERIFY2(h.scriptFaults().isEmpty(), qPrintable(h.scriptFaults().join(QLatin1Char('\n'))));
    }

    void aSilentStreamIsReplaced()
    {
        FaultProxy proxy(8);
        WindowHarness h({}, throughProxy(proxy));
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(h.waitForItem(QStringLiteral("page-1")));
        // Every listener's stream open: the new-mail watchers' and, once its list is in, the open mailbox's own.
        QVERIFY(h.waitFor(
            [&] {
                return proxy.requestsTo("GET", "/v1/events?mailbox=ana.souza%40kestrim.com.br") >= 2
                    && proxy.openStreams() == proxy.requestsTo("GET", "/v1/events");
            },
            QStringLiteral("the event streams open")));
        const int connections = proxy.requestsTo("GET", "/v1/events");

        // Half-open after a sleep: the connection stays, nothing comes through it, not even keep-alives.
        proxy.silenceStreams();
        QVERIFY(h.deliverMail(h.demoEmail(), QStringLiteral("joao@exemplo.com.br"), QStringLiteral("Enquanto calado"),
                              QString())
                > 0);
        // Three missed keep-alives, then a new stream and a resync; within a minute.
        QVERIFY(h.waitFor([&] { return showsSubject(h, QStringLiteral("Enquanto calado")); },
                          QStringLiteral("the mail after the stream was replaced"), 60000));
        QVERIFY(proxy.requestsTo("GET", "/v1/events") > connections);
        QVERIFY(!h.item(QStringLiteral("loginPage")));
    }

    void aSignInPageInTheServicesPlaceIsNoStorm()
    {
        FaultProxy proxy(9);
        WindowHarness h({}, throughProxy(proxy));
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(h.waitForItem(QStringLiteral("page-1")));
        const QByteArray own = "/v1/events?mailbox=ana.souza%40kestrim.com.br";
        QVERIFY(h.waitFor(
            [&] {
                return proxy.requestsTo("GET", own) >= 2
                    && proxy.openStreams() == proxy.requestsTo("GET", "/v1/events");
            },
            QStringLiteral("the event streams open")));

        const int listeners = proxy.openStreams();
        // A hotel network's page answers every new stream with 200 and a web page; the open
        // mailbox's streams break at the next mail and meet it.
        proxy.failAll("GET", "/v1/events", 200, "text/html; charset=utf-8",
                      "<html><body>Entre na rede do hotel</body></html>");
        proxy.cutStreams();
        const int ownBefore = proxy.requestsTo("GET", own);
        QVERIFY(h.deliverMail(h.demoEmail(), QStringLiteral("joao@exemplo.com.br"), QStringLiteral("Cortar agora"),
                              QString())
                > 0);
        QVERIFY(h.waitFor([&] { return proxy.requestsTo("GET", own) >= ownBefore + 2; },
                          QStringLiteral("the streams meeting the page")));
        const int streamsBefore = proxy.requestsTo("GET", "/v1/events");
        const int listsBefore = proxy.requestsTo("GET", "/v1/folders/INBOX/messages");
        letRun(20000);
        const int attempts = proxy.requestsTo("GET", "/v1/events") - streamsBefore;
        const int reloads = proxy.requestsTo("GET", "/v1/folders/INBOX/messages") - listsBefore;
        qInfo("portal: %d stream attempts from %d listeners and %d list reloads in 20 s", attempts, listeners, reloads);
        // Every listener that meets the page waits a growing delay drawn at random below 2, 4, 8, 16,
        // 32 s: about four tries each in 20 s, seven only on unlucky draws; a storm (one try every
        // 2 s) would be ten each. The draws are random, so the bound leaves room for bad luck.
        QVERIFY2(attempts <= 7 * listeners,
                 qPrintable(QStringLiteral("%1 stream attempts from %2 listeners").arg(attempts).arg(listeners)));
        // A page that is not an event stream opens nothing, so nothing is reloaded for it.
        QVERIFY2(reloads <= 1, qPrintable(QStringLiteral("%1 list reloads").arg(reloads)));
        QVERIFY(!h.item(QStringLiteral("loginPage")));

        // The network lets the client through: at its next try (the longest wait is a minute) the
        // stream comes back and the list catches up.
        proxy.clearFailures();
        QVERIFY(h.waitFor([&] { return showsSubject(h, QStringLiteral("Cortar agora")); },
                          QStringLiteral("the mail of the portal time"), 75000));
    }
};

KESTRIM_E2E_MAIN(TestE2EFaults)
#include "tst_e2e_faults.moc"
