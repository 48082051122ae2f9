// SPDX-License-Identifier: GPL-3.0-or-later
// A holder's answer reaches a script callback only while the item that waits for it is alive.
#include "core/state/reply.h"
#include "support/gate.h"

#include <QJSEngine>
#include <QPointer>
#include <QTest>

namespace {

// Stands in for work that finishes later: it is suspended until the gate opens and then returns
// the given answer. Both arguments are taken by value, so the suspended coroutine keeps its own
// copies and does not depend on the caller's temporaries. A missing text means success, a text is
// the failure message.
QCoro::Task<std::optional<QString>> answerAfter(Gate gate, std::optional<QString> answer)
{
    co_await gate;
    co_return answer;
}

// The object scripts see as "holder". A test puts a reply into it from C++, and a script fetches a
// copy through request() to hang its callback on.
class Exposed : public QObject
{
    Q_OBJECT
public:
    Reply reply;
    Q_INVOKABLE Reply request() const { return reply; }
};

} // namespace

class TestReply : public QObject
{
    Q_OBJECT

    QJSEngine *engine = nullptr;
    Exposed *holder = nullptr;

    // A screen item the engine knows, deleted by the test when it wants.
    QObject *newScreen(const QString &name)
    {
        auto *screen = new QObject(this);
        // The engine's garbage collector must not delete the screen, because the moment of its
        // death is what the tests control.
        QJSEngine::setObjectOwnership(screen, QJSEngine::CppOwnership);
        engine->globalObject().setProperty(name, engine->newQObject(screen));
        return screen;
    }

    // Runs a script and records a failure if it throws. The check returns from this helper only,
    // so the calling test carries on after a script error.
    void run(const QString &script)
    {
        const QJSValue result = engine->evaluate(script);
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
    }

    // String() turns undefined into the text "undefined", which keeps a success answer apart from
    // an empty text.
    QString got() { return engine->evaluate(QStringLiteral("String(got)")).toString(); }

private Q_SLOTS:
    // Qt Test calls this before every test function and every table row, so each starts with a new
    // engine and with got set to 'waiting', the sign that no callback has run.
    void init()
    {
        qRegisterMetaType<Reply>();
        engine = new QJSEngine(this);
        holder = new Exposed;
        holder->setParent(this);
        QJSEngine::setObjectOwnership(holder, QJSEngine::CppOwnership);
        engine->globalObject().setProperty(QStringLiteral("holder"), engine->newQObject(holder));
        run(QStringLiteral("var got = 'waiting';"));
    }

    void cleanup()
    {
        // The engine goes first, while the holder it wraps still exists. Deleting both by hand
        // also takes them off the test object's list of children, so they are not deleted twice.
        delete engine;
        delete holder;
    }

    void answersOnlyLiveOwners_data()
    {
        QTest::addColumn<bool>("ownerGoneFirst");
        QTest::addColumn<QString>("answer"); // null: success
        QTest::addColumn<QString>("expected");
        QTest::newRow("alive, failure text") << false << QStringLiteral("Falhou.") << "Falhou.";
        // A null QString is turned into a missing answer by the test, and the script then receives
        // undefined.
        QTest::newRow("alive, success is undefined") << false << QString() << "undefined";
        QTest::newRow("owner destroyed meanwhile") << true << QStringLiteral("Falhou.") << "waiting";
    }

    void answersOnlyLiveOwners()
    {
        QFETCH(bool, ownerGoneFirst);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        Gate gate;
        holder->reply = Reply::fromMessage(
            answerAfter(gate, answer.isNull() ? std::nullopt : std::optional<QString>(answer)));
        // The pointer clears itself when the screen is deleted, so the last check of this test is
        // skipped in the row where the owner is gone.
        QPointer<QObject> screen = newScreen(QStringLiteral("screen"));
        // The callback reaches into the screen the way a view's callback does.
        run(QStringLiteral("holder.request().then(screen, function (m) { screen.objectName = 'answered'; got = m; })"));
        QCOMPARE(got(), QStringLiteral("waiting"));
        // The owner has to die between .then() and the answer; after the gate opens it would be
        // too late to prove anything.
        if (ownerGoneFirst)
            delete screen.data();
        gate.open();
        // No events are processed in between, so opening the gate must carry the answer through at
        // once. The reply is done even if its owner is gone.
        QVERIFY(holder->reply.isDone());
        QCOMPARE(got(), expected);
        if (screen)
            QCOMPARE(screen->objectName(), QStringLiteral("answered"));
    }

    // Two callbacks hang on one reply with different owners. The death of one owner silences its
    // own callback and leaves the other working.
    void eachOwnerIsJudgedAlone()
    {
        Gate gate;
        holder->reply = Reply::fromMessage(answerAfter(gate, QStringLiteral("Arquivada")));
        QObject *view = newScreen(QStringLiteral("view"));
        newScreen(QStringLiteral("window"));
        run(QStringLiteral("var shown = ''; const r = holder.request();"
                           "r.then(view, function (m) { got = m; });"
                           "r.then(window, function (m) { shown = m; });"));
        delete view;
        gate.open();
        QCOMPARE(got(), QStringLiteral("waiting"));
        QCOMPARE(engine->evaluate(QStringLiteral("shown")).toString(), QStringLiteral("Arquivada"));
    }

    void anAnsweredReplyStillAnswersLater()
    {
        // A default reply counts as already answered with success, hence the undefined further
        // down.
        holder->reply = Reply();
        QPointer<QObject> screen = newScreen(QStringLiteral("screen"));
        run(QStringLiteral("holder.request().then(screen, function (m) { got = 'called with ' + m; })"));
        // Never inside the call that asked: the caller's own code after .then() runs first.
        QCOMPARE(got(), QStringLiteral("waiting"));
        // The callback waits in the event queue and runs here.
        QCoreApplication::processEvents();
        QCOMPARE(got(), QStringLiteral("called with undefined"));

        run(QStringLiteral("got = 'waiting'; holder.request().then(screen, function (m) { got = m; })"));
        // The reply was ready when asked, yet the owner dies before the queue is processed.
        // Whether it lives must therefore be judged when the callback is due, not when .then() is
        // called.
        delete screen.data();
        QCoreApplication::processEvents();
        QCOMPARE(got(), QStringLiteral("waiting"));
    }

    void noOwnerNoCall()
    {
        holder->reply = Reply();
        // Silences the expected warning and also demands it: the test fails if the message does
        // not appear.
        QTest::ignoreMessage(QtWarningMsg, "reply.then() needs the item that waits for the answer");
        run(QStringLiteral("holder.request().then(null, function (m) { got = m; })"));
        QCoreApplication::processEvents();
        QCOMPARE(got(), QStringLiteral("waiting"));
    }
};

QTEST_GUILESS_MAIN(TestReply)
#include "tst_reply.moc"
