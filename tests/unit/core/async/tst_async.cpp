// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/async/scheduler.h"
#include "core/async/stream.h"

#include <QTest>

// Drives the stream controller and the manual scheduler by hand and checks which callbacks ran, in
// what order and how often. Each test owns its controller or scheduler and passes lambdas that
// write to local counters and lists, which it compares afterwards. No test waits for an event
// loop: stream events are expected within the call that sends them, and scheduled calls run from
// advance().
class TestAsync : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void streamStartsOnListenAndStopsOnCancel()
    {
        StreamController<int> controller;
        int listens = 0;
        int cancels = 0;
        controller.setOnListen([&] { ++listens; });
        controller.setOnCancel([&] { ++cancels; });
        auto stream = controller.stream();
        controller.add(1); // nobody listens yet: dropped
        QCOMPARE(listens, 0);

        QList<int> seen;
        auto sub = stream.listen([&](const int &v) { seen.append(v); });
        QCOMPARE(listens, 1);
        controller.add(2);
        sub.cancel();
        // Cancelling twice must run the cancel hook once, so the second call is expected to do
        // nothing and cancels stays at 1.
        sub.cancel();
        controller.add(3);
        QCOMPARE(seen, QList<int>{2});
        QCOMPARE(cancels, 1);
        QVERIFY(controller.isCancelled());
    }

    void streamIsSingleSubscriberAndCloseEndsIt()
    {
        StreamController<int> controller;
        auto stream = controller.stream();
        QList<QString> log;
        auto sub = stream.listen([&](const int &v) { log.append(QString::number(v)); },
                                 [&](const Failure &f) { log.append(f.message); },
                                 [&] { log.append(QStringLiteral("done")); });
        // A second listen() does not fail loudly. It hands back an inactive subscription, and its
        // callback must leave no trace in the log.
        auto second = stream.listen([&](const int &) { log.append(QStringLiteral("second")); });
        QVERIFY(!second.isActive());
        controller.add(7);
        controller.addError(Failure{QStringLiteral("x")});
        controller.close();
        // The repeated close must not log a second "done", and the 8 added afterwards must be
        // dropped.
        controller.close();
        controller.add(8);
        QCOMPARE(log, (QList<QString>{QStringLiteral("7"), QStringLiteral("x"), QStringLiteral("done")}));
        sub.cancel(); // after close: harmless
    }

    // The done callback has to run inside listen() itself, because the flag is checked on the next
    // line. A null error callback is accepted.
    void emptyStreamEndsAtOnce()
    {
        bool done = false;
        Stream<int>::empty().listen([](const int &) {}, nullptr, [&] { done = true; });
        QVERIFY(done);
    }

    void aProducerOwnedByTheStreamHooksDoesNotKeepItAlive()
    {
        struct Producer {
            // The handle is weak because the controller's hooks own the producer. A strong one
            // would close a cycle, controller to hook to producer to controller, and none would be
            // freed.
            WeakStreamController<int> out;
            void push(int v)
            {
                if (auto c = out.lock())
                    c->add(v);
            }
        };
        std::weak_ptr<Producer> watch;
        {
            StreamController<int> controller;
            auto producer = std::make_shared<Producer>(Producer{controller.weak()});
            watch = producer;
            controller.setOnListen([producer] { producer->push(1); });
            controller.setOnCancel([producer] {});
            Stream<int> stream = controller.stream();
            // Never listened to: dropping the stream and the controller frees the producer too.
        }
        QVERIFY(watch.expired());

        QList<int> seen;
        {
            StreamController<int> controller;
            auto producer = std::make_shared<Producer>(Producer{controller.weak()});
            watch = producer;
            controller.setOnCancel([producer] {});
            Subscription sub = controller.stream().listen([&](const int &v) { seen.append(v); });
            producer->push(7); // the listener keeps the stream alive
            sub.cancel();
        }
        QCOMPARE(seen, QList<int>{7});
        QVERIFY(watch.expired());
    }

    void manualSchedulerRunsCallsInTimeOrder()
    {
        ManualScheduler scheduler;
        const QDateTime start = scheduler.now();
        QList<int> ran;
        scheduler.schedule(std::chrono::seconds(4), [&] { ran.append(4); });
        scheduler.schedule(std::chrono::seconds(2), [&] { ran.append(2); });
        auto cancelled = scheduler.schedule(std::chrono::seconds(3), [&] { ran.append(3); });
        // The cancelled call must leave the queue at once: two remain pending, and the next delay
        // is that of the 2 s call.
        cancelled.cancel();
        QCOMPARE(scheduler.pendingCount(), 2);
        QCOMPARE(scheduler.nextDelay(), std::chrono::milliseconds(2000));
        scheduler.advance(std::chrono::milliseconds(1999));
        QVERIFY(ran.isEmpty());
        scheduler.advance(std::chrono::milliseconds(1));
        QCOMPARE(ran, QList<int>{2});
        // A call scheduled from inside a call runs in the same advance when it falls due.
        scheduler.schedule(std::chrono::seconds(1), [&] {
            ran.append(10);
            // The clock stands at 3 s while the outer call runs, so this one falls due at 4 s.
            // That ties with the call scheduled first for 4 s, which therefore goes ahead of it.
            scheduler.schedule(std::chrono::seconds(1), [&] { ran.append(11); });
        });
        scheduler.advance(std::chrono::seconds(10));
        QCOMPARE(ran, (QList<int>{2, 10, 4, 11})); // equal due times run in scheduling order
        QCOMPARE(scheduler.now(), start.addSecs(12));
        QCOMPARE(scheduler.pendingCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAsync)
#include "tst_async.moc"
