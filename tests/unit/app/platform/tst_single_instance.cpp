// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-overs between real processes: the test program runs itself as the later start (or as a copy
// that hangs), so the bus or the socket is crossed exactly as between two starts of the client.
#include "platform/native/single_instance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

using Transport = SingleInstance::Transport;
using Role = SingleInstance::Role;

// Exit codes of the later start.
constexpr int kHandedOver = 0;
// Distinct from the -1 that finish() returns for a crash or a time-out, so a child that failed is
// not mistaken for one that reported a role.
constexpr int kBecamePrimary = 10;
constexpr int kAlone = 11;

// A fresh UUID for each call keeps rows and parallel runs from meeting on the same bus name or
// socket. The "t" before the hex digits matters: an element of a well-known bus name may not begin
// with a digit.
QString uniqueName()
{
    return QStringLiteral("br.com.kestrimmail.KestrimMail.t") + QUuid::createUuid().toString(QUuid::Id128);
}

// The child's side: KESTRIM_TEST_ROLE is "later" (start once, report the role) or "hang" (claim the
// name, say so, then never answer).
int runChild(const QString &mode)
{
    const QString name = qEnvironmentVariable("KESTRIM_TEST_NAME");
    // Only the exact word "socket" picks the socket; "auto" or an unset variable gives
    // Transport::Automatic.
    const auto transport = qEnvironmentVariable("KESTRIM_TEST_TRANSPORT") == QLatin1String("socket")
        ? Transport::LocalSocket
        : Transport::Automatic;
    SingleInstance instance(name, transport);
    // mid(1) drops the program path, so the first instance receives exactly the list that was
    // given to child().
    const Role role = instance.start(QCoreApplication::arguments().mid(1), 1000);
    if (mode == QLatin1String("hang")) {
        std::printf("%s\n", role == Role::Primary ? "primary" : "not primary");
        // Standard output is a pipe here and so is buffered; without the flush the line would stay
        // in this process, which never exits by itself, and the parent would wait for it in vain.
        std::fflush(stdout);
        // pause() returns after a handled signal, hence the loop. The parent ends this process
        // with kill().
        for (;;)
            pause(); // the event loop never runs: calls and connections go unanswered
    }
    return role == Role::Secondary ? kHandedOver : role == Role::Primary ? kBecamePrimary : kAlone;
}

} // namespace

// The hand-over tests start this same binary through child() and read the role it took from its
// exit code through finish(). Their data functions share transports(), so each of them runs once
// per way of crossing between processes.
class TestSingleInstance : public QObject
{
    Q_OBJECT

    QProcess *child(const QString &mode, const QString &name, Transport transport, const QStringList &arguments)
    {
        // Owned by the test object: a child still running after a failed check is killed when the
        // QProcess is destroyed at the end of main().
        auto *process = new QProcess(this);
        // The child starts from the full environment because it must find the same session bus as
        // this process.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A non-empty role is what makes main() take runChild(); without it the child would run
        // the whole test suite again.
        env.insert(QStringLiteral("KESTRIM_TEST_ROLE"), mode);
        env.insert(QStringLiteral("KESTRIM_TEST_NAME"), name);
        env.insert(QStringLiteral("KESTRIM_TEST_TRANSPORT"), transport == Transport::LocalSocket ? "socket" : "auto");
        process->setProcessEnvironment(env);
        // The child's errors show up in the test's own output, while its standard output stays
        // readable for the "primary" line.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(), arguments);
        return process;
    }

    // The later start's exit code, while this process keeps answering.
    int finish(QProcess *process)
    {
        // qWaitFor() keeps this process's event loop turning, so the first instance can answer the
        // child. A blocking waitForFinished() would leave the child without an answer.
        if (!QTest::qWaitFor([process] { return process->state() == QProcess::NotRunning; }, 15000)) {
            process->kill();
            return -1;
        }
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    void transports()
    {
        QTest::addColumn<int>("transport");
        // On a machine without a session bus the row is left out instead of failing; the socket
        // row is there either way.
        if (QDBusConnection::sessionBus().isConnected())
            QTest::newRow("session bus") << int(Transport::Automatic);
        QTest::newRow("local socket") << int(Transport::LocalSocket);
    }

private Q_SLOTS:
    void laterStartHandsItsArgumentsOver_data() { transports(); }
    void laterStartHandsItsArgumentsOver()
    {
        QFETCH(int, transport);
        const QString name = uniqueName();
        SingleInstance first(name, Transport(transport));
        // The name must be claimed before the child starts, or the child would become the primary
        // and exit with 10.
        QCOMPARE(first.start({}), Role::Primary);
        QSignalSpy activated(&first, &SingleInstance::activated);

        // A link with "?" and "=", an option, and non-ASCII text with a space: together they show
        // that the list is neither split again nor changed in its encoding.
        const QStringList arguments{QStringLiteral("mailto:x@y?subject=Oi"), QStringLiteral("--compose"),
                                    QStringLiteral("çã ü")};
        QCOMPARE(finish(child(QStringLiteral("later"), name, Transport(transport), arguments)), kHandedOver);
        // The child's exit and the signal in this process are not tied to one order, so the signal
        // gets its own wait.
        QVERIFY(QTest::qWaitFor([&] { return activated.count() == 1; }, 5000));
        QCOMPARE(activated.first().first().toStringList(), arguments);

        // A plain start is handed over too (it raises the window): an empty list arrives.
        QCOMPARE(finish(child(QStringLiteral("later"), name, Transport(transport), {})), kHandedOver);
        // The spy still holds the first hand-over, so the second makes the count 2 and is read
        // with last().
        QVERIFY(QTest::qWaitFor([&] { return activated.count() == 2; }, 5000));
        QCOMPARE(activated.last().first().toStringList(), QStringList{});
    }

    void firstGoneLaterBecomesPrimary_data() { transports(); }
    void firstGoneLaterBecomesPrimary()
    {
        QFETCH(int, transport);
        const QString name = uniqueName();
        {
            // The inner block destroys the first instance before the child starts; the child can
            // only become primary if the destructor gave the name up.
            SingleInstance first(name, Transport(transport));
            QCOMPARE(first.start({}), Role::Primary);
        }
        QCOMPARE(finish(child(QStringLiteral("later"), name, Transport(transport), {QStringLiteral("mailto:a@b")})),
                 kBecamePrimary);
    }

    void hungFirstDoesNotHoldTheLaterStart_data() { transports(); }
    void hungFirstDoesNotHoldTheLaterStart()
    {
        QFETCH(int, transport);
        const QString name = uniqueName();
        QProcess *hung = child(QStringLiteral("hang"), name, Transport(transport), {});
        // The line arrives after the child's start() has returned. Starting the later instance
        // sooner could let it win the name from the child.
        QVERIFY(hung->waitForReadyRead(10000));
        QCOMPARE(hung->readLine().trimmed(), QByteArray("primary"));

        SingleInstance later(name, Transport(transport));
        QElapsedTimer timer;
        timer.start();
        // Called in this process and not in a second child, so the measured time holds no process
        // start-up.
        const Role role = later.start({QStringLiteral("mailto:a@b")}, 1000);
        // Read before the kill and the wait, which would otherwise count as time spent in start().
        // The child is then ended before the checks, since a failing check leaves the function at
        // once.
        const qint64 spent = timer.elapsed();
        hung->kill();
        hung->waitForFinished(5000);
        // It runs by itself, holding the name (socket: taken over) or without it (bus: still held).
        QVERIFY(role != Role::Secondary);
        // One timeout, not one per attempt.
        QVERIFY2(spent < 2000, qPrintable(QString::number(spent)));
    }

    void names_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("usual");
        QTest::addColumn<bool>("plainId");
        QTest::newRow("usual profile") << "/home/ana/.config/Kestrim/Kestrim Mail.conf"
                                       << "/home/ana/.config/Kestrim/Kestrim Mail.conf" << true;
        // The doubled slash and the "/./" name the same file, so the paths must be compared in a
        // cleaned form; comparing the raw text would treat the usual profile as a private one.
        QTest::newRow("usual, written differently") << "/home/ana/.config//Kestrim/./Kestrim Mail.conf"
                                                    << "/home/ana/.config/Kestrim/Kestrim Mail.conf" << true;
        QTest::newRow("a private profile") << "/tmp/t1/config/Kestrim/Kestrim Mail.conf"
                                           << "/home/ana/.config/Kestrim/Kestrim Mail.conf" << false;
    }
    void names()
    {
        QFETCH(QString, settings);
        QFETCH(QString, usual);
        QFETCH(bool, plainId);
        const QString id = QStringLiteral("br.com.kestrimmail.KestrimMail");
        const QString name = SingleInstance::nameFor(id, settings, usual);
        if (plainId) {
            QCOMPARE(name, id);
            return;
        }
        // The suffix is an element of its own that begins with a letter, so whatever digits follow
        // the "p" the name keeps to the bus rules.
        QVERIFY(name.startsWith(id + QStringLiteral(".p")));
        // A valid bus name element, the same for the same profile, another for another one.
        QVERIFY(isBusName(name));
        QCOMPARE(SingleInstance::nameFor(id, settings, usual), name);
        // One more letter in the path makes another profile, which must be able to run beside the
        // first.
        QVERIFY(SingleInstance::nameFor(id, settings + QStringLiteral("x"), usual) != name);
    }

    void switchedOff()
    {
        qputenv("KESTRIM_SINGLE_INSTANCE", "0");
        const QString name = SingleInstance::nameFor(QStringLiteral("a.b.C"), QStringLiteral("/x"),
                                                     QStringLiteral("/y"));
        // Unset before the first check: a failing QVERIFY returns early and would leave the switch
        // on for whatever runs later in this process.
        qunsetenv("KESTRIM_SINGLE_INSTANCE");
        QVERIFY(name.isEmpty());
        SingleInstance none(name);
        QCOMPARE(none.start({}), Role::Alone);
    }

private:
    static bool isBusName(const QString &name)
    {
        // Has to match a whole element, and needs at least one character, so an empty element as
        // in "a..b" is refused.
        static const QRegularExpression element(QStringLiteral("^[A-Za-z_-][A-Za-z0-9_-]*$"));
        const QStringList parts = name.split(QLatin1Char('.'));
        // D-Bus asks for at least two elements and allows at most 255 characters.
        if (parts.size() < 2 || name.size() > 255)
            return false;
        for (const QString &part : parts) {
            if (!element.match(part).hasMatch())
                return false;
        }
        return true;
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Decided before qExec() so that a child's arguments, such as "--compose", never reach Qt
    // Test's own option parser. The application object must exist by then, because runChild()
    // reads its arguments.
    const QString mode = qEnvironmentVariable("KESTRIM_TEST_ROLE");
    if (!mode.isEmpty())
        return runChild(mode);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_single_instance.moc"
