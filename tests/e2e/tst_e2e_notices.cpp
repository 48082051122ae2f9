// SPDX-License-Identifier: GPL-3.0-or-later
// New-mail notices through the desktop's notification service (a stand-in on the session bus):
// their buttons act on the service without the window, and a burst is one notice.
#include "platform/native/freedesktop_notices.h"
#include "support/fake_notice_daemon.h"
#include "window_harness.h"

#include <QQuickItem>

namespace {

const QString shop = QStringLiteral("contato@ateliedaana.com.br");
const QString supplier = QStringLiteral("fornecedor@exemplo.com.br");

/** The notice whose body is `body`, if the service got one. */
std::optional<FakeNoticeDaemon::Shown> noticeWith(const FakeNoticeDaemon &daemon, const QString &body)
{
    for (const FakeNoticeDaemon::Shown &shown : daemon.shown()) {
        if (shown.body == body)
            return shown;
    }
    return std::nullopt;
}

/** A row of the open list showing `subject`, if any. */
QQuickItem *rowWith(const WindowHarness &h, const QString &subject)
{
    const QList<QQuickItem *> found = h.findItems([&](QQuickItem *item) {
        return item->objectName().startsWith(QLatin1String("msg-")) && item->property("subjectText") == subject;
    });
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestE2eNotices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noticeButtonsActWithoutTheWindow()
    {
        FakeNoticeDaemon daemon({QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")});
        QVERIFY(daemon.isRegistered());
        HarnessOptions options;
        options.notices = [] { return std::make_shared<FreedesktopNotices>(); };
        WindowHarness h({}, options);
        QVERIFY(h.isReady());
        QVERIFY(h.signIn());
        QVERIFY(h.waitForItem(QStringLiteral("mailbox-page")));

        // The shop's mailbox is watched, not open. Mail that is there before its watch has read the inbox
        // is not new: deliver until one is announced.
        std::optional<FakeNoticeDaemon::Shown> first;
        for (int attempt = 1; attempt <= 3 && !first; ++attempt) {
            const QString subject = QStringLiteral("Pedido %1").arg(attempt);
            QVERIFY(h.deliverMail(shop, supplier, subject, QStringLiteral("Segue o pedido.")) > 0);
            h.waitFor([&] { return noticeWith(daemon, subject).has_value(); }, QStringLiteral("a notice"), 5000);
            first = noticeWith(daemon, subject);
        }
        QVERIFY(first);
        QCOMPARE(first->title, supplier);
        QCOMPARE(first->actions, (QStringList{"default", "Abrir", "archive", "Arquivar", "read", "Marcar como lida"}));
        QCOMPARE(first->hints.value(QStringLiteral("suppress-sound")).toBool(), true); // the shop's space is silent

        // Three at once: one notice, with nothing to act on but opening.
        const QStringList burst{"Fatura A", "Fatura B", "Fatura C"};
        QVERIFY(h.deliverTogether(shop, supplier, burst));
        QVERIFY(h.waitFor([&] { return noticeWith(daemon, supplier + QStringLiteral(": Fatura C")).has_value(); },
                          QStringLiteral("the burst's notice")));
        const FakeNoticeDaemon::Shown many = *noticeWith(daemon, supplier + QStringLiteral(": Fatura C"));
        QCOMPARE(many.title, QStringLiteral("3 novas mensagens em Ateliê da Ana"));
        QCOMPARE(many.actions, (QStringList{"default", "Abrir"}));

        daemon.press(first->id, QStringLiteral("archive"));
        QVERIFY(h.deliverMail(shop, supplier, QStringLiteral("Recibo"), QStringLiteral("Obrigado.")) > 0);
        QVERIFY(h.waitFor([&] { return noticeWith(daemon, QStringLiteral("Recibo")).has_value(); },
                          QStringLiteral("the receipt's notice")));
        daemon.press(noticeWith(daemon, QStringLiteral("Recibo"))->id, QStringLiteral("read"));
        // Neither press brought another mailbox up.
        QCOMPARE(h.property(QStringLiteral("mailbox-page"), "mailbox").isValid(), true);

        // The shop's inbox: the receipt read, the first order gone to the archive.
        QVERIFY(h.runCommand(QStringLiteral("espaço ateliê"), QStringLiteral("space-atelie")));
        QVERIFY(h.waitFor([&] { return rowWith(h, QStringLiteral("Fatura C")) != nullptr; },
                          QStringLiteral("the shop's inbox")));
        QVERIFY(h.waitFor(
            [&] {
                QQuickItem *receipt = rowWith(h, QStringLiteral("Recibo"));
                return receipt && receipt->property("seen").toBool() && !rowWith(h, first->body);
            },
            QStringLiteral("the receipt read and the order archived")));
        QVERIFY(h.runCommand(QStringLiteral("ir arquivo"), QStringLiteral("folder-Arquivo")));
        QVERIFY(h.waitFor([&] { return rowWith(h, first->body) != nullptr; }, QStringLiteral("the order archived")));
        QVERIFY(h.scriptFaults().isEmpty());
    }
};

KESTRIM_E2E_MAIN(TestE2eNotices)
#include "tst_e2e_notices.moc"
