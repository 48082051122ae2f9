// SPDX-License-Identifier: GPL-3.0-or-later
// The mailbox holder with 5,000 loaded messages and the list model over all of them: how long one
// selection (marking a row read) and one optimistic archive of 50 checked rows take, diff included.
#include "features/mail/presentation/models/message_list_model.h"
#include "features/mail/presentation/state/mailbox_cubit.h"

#include "unit/state/mailbox/fake_mail_repository.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <ctime>

namespace {

// Drives a real MailboxCubit and MessageListModel over a fake repository whose calls stay pending
// until the benchmark answers them, so no network or disk time enters the figures. Each test row
// calls open() to build and fill a fresh set of objects, times a single cubit call many times
// over, logs the median, 90th percentile and maximum, and ends with close(). The model is attached
// to the cubit throughout, so its reaction to a state change made during the call is part of the
// time. Wall time and thread CPU time are sampled side by side.
constexpr int kLoaded = 5000;

// Rows run newest first: uids fall from 100000 to 95001 and each date is ten minutes before the
// one above. Rows 0, 3, 6 and so on are unread, which selectMarksRead() relies on when it picks
// its rows.
QList<MessageSummary> bigList()
{
    QList<MessageSummary> out;
    out.reserve(kLoaded);
    const QDateTime base(QDate(2024, 3, 7), QTime(18, 0));
    for (int i = 0; i < kLoaded; ++i) {
        MessageSummary m;
        m.uid = 100000 - i;
        m.subject = QStringLiteral("Confirmação do pedido #%1 — entrega prevista para a próxima semana").arg(48000 + i);
        m.from = {Address{QStringLiteral("Loja Aurora"), QStringLiteral("pedidos@lojaaurora.com.br")}};
        m.date = base.addSecs(-600 * i);
        m.seen = i % 3 != 0;
        m.flagged = i % 7 == 0;
        out.append(m);
    }
    return out;
}

/** @brief CPU time of this thread: on a shared machine, wall time also counts the waits for a core. */
qint64 threadCpuNs()
{
    // The value means something only as a difference between two calls on the same thread. The
    // seconds are widened to 64 bits before the multiplication so it cannot overflow a narrower
    // type.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Collects samples in nanoseconds and reports them in milliseconds. The three figures need at
// least one sample, as they index or dereference the list without checking. Median and p90 sort
// the list in place, which is harmless in any call order because the maximum does not depend on
// position.
struct Figures {
    QList<qint64> ns;
    void add(qint64 v) { ns.append(v); }
    [[nodiscard]] double medianMs()
    {
        std::sort(ns.begin(), ns.end());
        // With an even count this is the upper of the two middle samples: index 150 of 300.
        return double(ns.at(ns.size() / 2)) / 1e6;
    }
    [[nodiscard]] double p90Ms()
    {
        std::sort(ns.begin(), ns.end());
        // Index 270 of 300 samples, or 90 of 100.
        return double(ns.at(ns.size() * 9 / 10)) / 1e6;
    }
    [[nodiscard]] double maxMs() const { return double(*std::max_element(ns.cbegin(), ns.cend())) / 1e6; }
};

} // namespace

class BenchState : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeMailRepository> repo;
    std::unique_ptr<MailboxCubit> cubit;
    // Declared after the cubit it observes, so it is also destroyed before it.
    std::unique_ptr<MessageListModel> model;

    // Builds the objects and answers the two requests that start() leads to, folders first and
    // then messages. With paged set, the model exposes just one view page of 50 rows while the
    // cubit still holds all 5,000.
    void open(bool paged)
    {
        repo = std::make_shared<FakeMailRepository>();
        cubit = std::make_unique<MailboxCubit>(repo, true);
        model = std::make_unique<MessageListModel>();
        model->setPaged(paged);
        model->setSource(cubit.get());
        cubit->start();
        repo->next(QStringLiteral("folders"))->answer(standardFolders(kLoaded, kLoaded / 3));
        PagedMessages page;
        page.total = kLoaded;
        // 100 pages of 50 make up the 5,000 rows, so this one answer describes a list scrolled to
        // its end.
        page.page = 100;
        page.pageSize = 50;
        page.messages = bigList();
        page.categories = {{QStringLiteral("primary"), CategoryCount{kLoaded, kLoaded / 3}}};
        repo->next(QStringLiteral("messages"))->answer(page);
        QCOMPARE(cubit->state().messages.size(), kLoaded);
        QCOMPARE(model->count(), paged ? 50 : kLoaded);
    }

    void close()
    {
        cubit->close();
        repo->log.drain();
        // The model was given the cubit's raw pointer, so it has to go first.
        model.reset();
        cubit.reset();
    }

private Q_SLOTS:
    void selectMarksRead_data()
    {
        QTest::addColumn<bool>("paged");
        QTest::newRow("all rows in the model") << false;
        QTest::newRow("view page in the model") << true;
    }

    void selectMarksRead()
    {
        QFETCH(bool, paged);
        open(paged);
        Figures figures;
        Figures cpu;
        QElapsedTimer timer;
        // Unread rows spread over the list (every third row is unread); each select reads a new one.
        for (int i = 0; i < 300; ++i) {
            // The operators apply left to right, and the final / 3 * 3 rounds down to a multiple
            // of 3, which is an unread row: i = 99 gives 5049, then 49, then row 48. The message
            // is copied before the clocks start.
            const MessageSummary message = cubit->state().messages.at((i * 3 * 17) % kLoaded / 3 * 3);
            // CPU time is read outside the wall timer, so this system call does not count in the
            // wall figure.
            const qint64 cpuStart = threadCpuNs();
            timer.start();
            cubit->select(message);
            figures.add(timer.nsecsElapsed());
            cpu.add(threadCpuNs() - cpuStart);
        }
        qInfo("select (mark read), %s: median %.3f ms, p90 %.3f ms, max %.3f ms; CPU median %.3f ms, p90 %.3f ms",
              paged ? "paged" : "all rows", figures.medianMs(), figures.p90Ms(), figures.maxMs(), cpu.medianMs(),
              cpu.p90Ms());
        close();
    }

    void optimisticArchive_data()
    {
        QTest::addColumn<bool>("paged");
        QTest::addColumn<int>("stride"); // distance between checked rows
        // The last checked row is 49 * 97 = 4753, still inside the list. A stride above 102 would
        // run past its end.
        QTest::newRow("all rows, 50 scattered") << false << 97;
        QTest::newRow("all rows, 50 in a row") << false << 1;
        // Stride 1 picks rows 0 to 49, exactly the first view page.
        QTest::newRow("view page, the page's 50") << true << 1;
    }

    void optimisticArchive()
    {
        QFETCH(bool, paged);
        QFETCH(int, stride);
        open(paged);
        Figures figures;
        Figures cpu;
        QElapsedTimer timer;
        for (int i = 0; i < 100; ++i) {
            // Choosing and checking the rows happens before the clocks start, so just apply() is
            // timed.
            QList<qint64> uids;
            for (int k = 0; k < 50; ++k)
                uids.append(cubit->state().messages.at(k * stride).uid);
            cubit->setChecked(uids);
            const qint64 cpuStart = threadCpuNs();
            timer.start();
            auto task = cubit->apply(MailAction::archive);
            figures.add(timer.nsecsElapsed());
            cpu.add(threadCpuNs() - cpuStart);
            // The repository has not answered yet, so the rows must have left the state
            // optimistically. This also proves the previous round's undo, since a list left short
            // would fail here.
            QCOMPARE(cubit->state().messages.size(), kLoaded - 50);
            // Undo outside the measurement so every round starts from the same 5,000 rows.
            repo->next(QStringLiteral("apply"))->fail(Failure(QStringLiteral("bench")));
            // The failed answer must have finished the task, otherwise the rollback could run into
            // the next round.
            QVERIFY(task.isReady());
        }
        qInfo("archive 50 checked, %s: median %.3f ms, p90 %.3f ms, max %.3f ms; CPU median %.3f ms, p90 %.3f ms",
              QTest::currentDataTag(), figures.medianMs(), figures.p90Ms(), figures.maxMs(), cpu.medianMs(),
              cpu.p90Ms());
        close();
    }
};

QTEST_GUILESS_MAIN(BenchState)
#include "bench_state.moc"
