// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/models/message_list_model.h"

#include "unit/state/mailbox/fake_mail_repository.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

/** @brief Rows written as "uid", "uid@folder"; a trailing "*" marks a row that is unread. */
QList<MessageSummary> rows(const QStringList &written)
{
    // Each item is parsed from the end: the star goes first, then what is left is split at "@". So
    // "7@INBOX*" gives uid 7, folder "INBOX", unread, while a plain "7" has no folder at all,
    // which is a different value from an empty folder name.
    QList<MessageSummary> out;
    for (QString item : written) {
        const bool unread = item.endsWith(QLatin1Char('*'));
        if (unread)
            item.chop(1);
        const QStringList parts = item.split(QLatin1Char('@'));
        // mail() takes the seen flag, so the parsed unread flag is inverted here.
        out.append(mail(parts.at(0).toLongLong(), !unread,
                        parts.size() > 1 ? std::optional<QString>(parts.at(1)) : std::nullopt));
    }
    return out;
}

/** @brief Records the model's change signals as "+first-last", "-first-last", "~first-last". */
class SignalLog : public QObject
{
public:
    // Public so that a test can clear it between steps and compare the signals of one step alone.
    QStringList ops;
    explicit SignalLog(QAbstractItemModel *model)
    {
        // The log is the context object of each connection, so the connections end with it. Tests
        // declare it after the model, and it is therefore destroyed first.
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            ops.append(QStringLiteral("+%1-%2").arg(first).arg(last));
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
            ops.append(QStringLiteral("-%1-%2").arg(first).arg(last));
        });
        // The changed roles are not recorded; a repaint of one role and of a whole row look the
        // same in the log.
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
            ops.append(QStringLiteral("~%1-%2").arg(from.row()).arg(to.row()));
        });
        // Resets and moves are logged although no test expects them: the logs are compared whole,
        // so a model that took either route instead of row changes would fail.
        connect(model, &QAbstractItemModel::modelReset, this, [this] { ops.append(QStringLiteral("reset")); });
        connect(model, &QAbstractItemModel::rowsMoved, this, [this] { ops.append(QStringLiteral("move")); });
    }
};

// Copies the rows out through messageAt(), so that a whole model can be compared with an expected
// list in one go.
QList<MessageSummary> shown(const MessageListModel &model)
{
    QList<MessageSummary> out;
    for (int i = 0; i < model.rowCount(); ++i)
        out.append(*model.messageAt(i));
    return out;
}

} // namespace

// The table-driven diff() checks which row signals a new list causes, the next two tests check
// selection, checks and role values on hand-made lists, and the last one drives the model through
// a real MailboxCubit with a fake repository.
class TestMessageListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The "ops" column lists signals in the order they are sent, and each row number refers to the
    // list as it stands at that moment, after the earlier ops. Removals come first and run from
    // the bottom up, then insertions, then data changes.
    void diff_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<bool>("keptRowsStay");
        QTest::newRow("page appended") << QStringList{"5", "4", "3"} << QStringList{"5", "4", "3", "2", "1"}
                                       << QStringList{"+3-4"} << true;
        QTest::newRow("row marked read") << QStringList{"5", "4*", "3"} << QStringList{"5", "4", "3"}
                                         << QStringList{"~1-1"} << true;
        // Uid 5 is at row 4 and uid 8 at row 1. Removing row 4 first leaves row 1 where it was, so
        // neither number needs adjusting.
        QTest::newRow("scattered rows archived")
            << QStringList{"9", "8", "7", "6", "5", "4"} << QStringList{"9", "7", "6", "4"}
            << QStringList{"-4-4", "-1-1"} << true;
        // Uids 8 and 7 are adjacent, so they leave in one signal covering rows 1 to 2.
        QTest::newRow("neighbouring rows archived")
            << QStringList{"9", "8", "7", "6"} << QStringList{"9", "6"} << QStringList{"-1-2"} << true;
        QTest::newRow("new mail on top") << QStringList{"5", "4", "3"} << QStringList{"7*", "6*", "5", "4", "3"}
                                         << QStringList{"+0-1"} << true;
        // Traced: removing row 1 (uid 4) gives 5, 3*, 2; inserting uid 7 at row 0 gives 7*, 5, 3*,
        // 2; uid 3, now read, is at row 2 by then, hence "~2-2" and not its old row.
        QTest::newRow("merge: new on top, one gone, one read")
            << QStringList{"5", "4", "3*", "2"} << QStringList{"7*", "5", "3", "2"}
            << QStringList{"-1-1", "+0-0", "~2-2"} << true;
        // Even with no row in common the model must remove and insert, not reset.
        QTest::newRow("another folder") << QStringList{"5", "4"} << QStringList{"9", "8"} << QStringList{"-0-1", "+0-1"}
                                        << true;
        QTest::newRow("emptied") << QStringList{"5", "4"} << QStringList{} << QStringList{"-0-1"} << true;
        QTest::newRow("filled") << QStringList{} << QStringList{"5", "4"} << QStringList{"+0-1"} << true;
        QTest::newRow("nothing changed") << QStringList{"5", "4"} << QStringList{"5", "4"} << QStringList{} << true;
        // Uid 3 is taken out and put back on top while 1 and 2 stay untouched. The removed range
        // is a row that still exists afterwards, so the count of surviving indexes is not checked
        // for this case.
        QTest::newRow("reordered: the fewest rows move")
            << QStringList{"1", "2", "3"} << QStringList{"3", "1", "2"} << QStringList{"-2-2", "+0-0"} << false;
        // Equal uids must be matched one to one: the first 5 is kept and the second, at row 1,
        // goes.
        QTest::newRow("a row listed twice loses its copy")
            << QStringList{"5", "5", "4"} << QStringList{"5", "4"} << QStringList{"-1-1"} << true;
        // A row is identified by uid and folder together. Three rows share uid 7 here, and a
        // missing folder counts as a value of its own.
        QTest::newRow("same uid in two folders")
            << QStringList{"7@Arquivo", "7@INBOX", "7"} << QStringList{"7@INBOX", "7"} << QStringList{"-0-0"} << true;
    }

    void diff()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, ops);
        QFETCH(bool, keptRowsStay);
        MessageListModel model;
        // Follows each change the model makes and reports a broken model contract as a test
        // failure, for instance row counts that do not fit the announced insertions.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Filled before the log is attached, so the first insertion does not show up in the ops.
        model.setMessages(rows(before), std::nullopt, {}, false);

        // Persistent indexes are adjusted by Qt as rows come and go, and become invalid when their
        // row is removed. The row values are copied next to them because the model's own list is
        // about to be replaced.
        QList<QPersistentModelIndex> held;
        QList<MessageSummary> heldRows;
        for (int i = 0; i < model.rowCount(); ++i) {
            held.append(QPersistentModelIndex(model.index(i)));
            heldRows.append(*model.messageAt(i));
        }
        SignalLog log(&model);
        model.setMessages(rows(after), std::nullopt, {}, false);

        QCOMPARE(log.ops, ops);
        QCOMPARE(shown(model), rows(after));
        QCOMPARE(model.count(), after.size());
        // A row that stays keeps its index (and so its delegate), wherever it moved to.
        const QList<MessageSummary> afterRows = rows(after);
        for (qsizetype i = 0; i < held.size(); ++i) {
            // An invalid index belongs to a removed row; whether the right number were removed is
            // checked further down.
            if (!held.at(i).isValid())
                continue;
            const MessageSummary now = *model.messageAt(held.at(i).row());
            QCOMPARE(now.uid, heldRows.at(i).uid);
            QCOMPARE(now.folder, heldRows.at(i).folder);
        }
        // Each index must survive unless an expected removal covers its row. With six rows and the
        // ops "-4-4" and "-1-1", two are removed and four must still be valid.
        if (keptRowsStay) {
            int stayed = 0;
            for (const QPersistentModelIndex &index : held)
                stayed += index.isValid() ? 1 : 0;
            int removed = 0;
            for (const QString &op : ops) {
                if (op.startsWith(QLatin1Char('-'))) {
                    // For "-1-2" the leading sign is cut, "1-2" splits into 1 and 2, and 2 - 1 + 1
                    // gives two rows.
                    const QStringList range = op.mid(1).split(QLatin1Char('-'));
                    removed += range.at(1).toInt() - range.at(0).toInt() + 1;
                }
            }
            QCOMPARE(stayed, held.size() - removed);
        }
    }

    void selectionAndChecksChangeOnlyTheirRows()
    {
        MessageListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Uid 4 at row 1 is the one unread message and uid 3 at row 2 the one flagged message; the
        // checks on unread and unflagged rows below rest on that.
        QList<MessageSummary> list = rows({"5", "4*", "3", "2", "1"});
        list[2].flagged = true;
        model.setMessages(list, qint64(4), {}, false);
        QVERIFY(model.data(model.index(1), MessageListModel::SelectedRole).toBool());

        SignalLog log(&model);
        // Row 1 loses the selection and row 2 gains it. Being neighbours, they share one change
        // signal.
        model.setMessages(list, qint64(3), {}, false);
        QCOMPARE(log.ops, QStringList{"~1-2"});
        QVERIFY(!model.data(model.index(1), MessageListModel::SelectedRole).toBool());
        QVERIFY(model.data(model.index(2), MessageListModel::SelectedRole).toBool());
        QCOMPARE(model.checkedRows(), 0);

        log.ops.clear();
        // The checked uids 3 and 1 are at rows 2 and 4. Row 3 between them does not change, so two
        // signals are expected.
        model.setMessages(list, qint64(3), {3, 1}, false);
        QCOMPARE(log.ops, (QStringList{"~2-2", "~4-4"}));
        QCOMPARE(model.checkedRows(), 2);
        // Both checked rows are read, and uid 1 has no flag, so the first answer is no and the
        // second yes.
        QVERIFY(!model.anyCheckedUnread());
        QVERIFY(model.anyCheckedUnflagged());

        log.ops.clear();
        // The last argument checks all rows even with an empty set. Rows 2 and 4 were checked
        // before and stay so, which leaves 0, 1 and 3 to be signalled.
        model.setMessages(list, qint64(3), {}, true);
        QCOMPARE(log.ops, (QStringList{"~0-1", "~3-3"}));
        QCOMPARE(model.checkedRows(), 5);
        QVERIFY(model.anyCheckedUnread());
        QCOMPARE(model.uids(), (QVariantList{5, 4, 3, 2, 1}));
    }

    void rowsAsTheViewsReadThem()
    {
        // Row 0 lacks sender, subject, date and folder, to show the fallbacks; row 1 has a sender
        // with an address but no name.
        MessageListModel model;
        MessageSummary bare = mail(5);
        bare.from.clear();
        bare.subject.clear();
        bare.date.reset();
        MessageSummary named = mail(7, false, QStringLiteral("Arquivo"));
        named.from = {Address{QString(), QStringLiteral("ana@kestrim.com.br")}};
        model.setMessages({bare, named}, std::nullopt, {}, false);

        const QHash<int, QByteArray> names = model.roleNames();
        // Looks a role up by its name, the way QML delegates do, so a renamed role breaks this
        // test too. QHash::key() gives 0 for an unknown name, which is Qt::DisplayRole.
        const auto value = [&](int row, const QByteArray &name) {
            return model.data(model.index(row), names.key(name));
        };
        // The folder is part of the key, with "null" for a missing one, so equal uids from
        // different folders do not collide.
        QCOMPARE(value(0, "key").toString(), QStringLiteral("msg-null-5"));
        QCOMPARE(value(1, "key").toString(), QStringLiteral("msg-Arquivo-7"));
        QCOMPARE(value(0, "senderText").toString(), QStringLiteral("(sem remetente)"));
        QCOMPARE(value(1, "senderText").toString(), QStringLiteral("ana@kestrim.com.br"));
        QCOMPARE(value(0, "subjectText").toString(), QStringLiteral("(sem assunto)"));
        QCOMPARE(value(1, "subjectText").toString(), QStringLiteral("Assunto 7"));
        QCOMPARE(value(0, "folder").toString(), QString());
        QCOMPARE(value(1, "folder").toString(), QStringLiteral("Arquivo"));
        QVERIFY(!value(0, "date").toDateTime().isValid());
        QCOMPARE(value(1, "date").toDateTime(), *named.date);
        QCOMPARE(value(1, "seen").toBool(), false);
        QCOMPARE(value(0, "uid").toLongLong(), 5);
    }

    void followsTheMailboxState()
    {
        auto repo = std::make_shared<FakeMailRepository>();
        MailboxCubit cubit(repo, false);
        MessageListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSource(&cubit);
        // 120 messages with uids falling from 1000, so the message at position n has uid 1000 - n.
        // The second page of 50 starts at uid 950.
        const QList<MessageSummary> all = mails(1000, 120);
        cubit.start();
        repo->next(QStringLiteral("folders"))->answer(standardFolders());
        repo->next(QStringLiteral("messages"))->answer(pageOf(all, 1));
        QCOMPARE(model.count(), 50);

        SignalLog log(&model);
        cubit.loadMore();
        repo->next(QStringLiteral("messages"))->answer(pageOf(all, 2));
        QCOMPARE(log.ops, QStringList{"+50-99"}); // the rows above keep their place

        log.ops.clear();
        // The cubit still holds 100 rows; the model now cuts out the first 50 of them.
        model.setPaged(true); // the first view page only
        QCOMPARE(log.ops, QStringList{"-50-99"});
        cubit.select(all.at(1));
        QCOMPARE(shown(model).at(1).uid, 999);
        QVERIFY(model.data(model.index(1), MessageListModel::SelectedRole).toBool());

        log.ops.clear();
        // No repository answer is needed, since rows 50 to 99 were loaded before.
        cubit.nextPage();
        QCOMPARE(model.count(), 50);
        QCOMPARE(shown(model).first().uid, 950);
        QCOMPARE(log.ops, (QStringList{"-0-49", "+0-49"}));

        log.ops.clear();
        cubit.setChecked({950, 949});
        // The rows vanish before the repository has answered. 98 loaded rows remain, so the second
        // view page has 48 left, starting at uid 948.
        auto archive = cubit.apply(MailAction::archive);
        QCOMPARE(log.ops, (QStringList{"~0-1", "-0-1"})); // checked, then gone at once
        QCOMPARE(model.count(), 48);
        QCOMPARE(shown(model).first().uid, 948);

        // The follow-up reloads what was loaded: two older rows move up into the page.
        log.ops.clear();
        repo->next(QStringLiteral("apply"))->answer();
        repo->next(QStringLiteral("folders"))->answer(standardFolders());
        // The server's view after archiving: 118 messages. Position 50 is now uid 948, and the two
        // rows that fill the page at 48 and 49 are uids 900 and 899.
        QList<MessageSummary> after = all;
        after.removeIf([](const MessageSummary &m) { return m.uid == 950 || m.uid == 949; });
        repo->next(QStringLiteral("messages"))->answer(pageOf(after, 1));
        repo->next(QStringLiteral("messages"))->answer(pageOf(after, 2));
        QVERIFY(archive.isReady());
        // Although both pages were loaded anew, the 48 rows already shown cause no signal.
        QCOMPARE(log.ops, QStringList{"+48-49"});
        QCOMPARE(shown(model), after.mid(50, 50));

        // The model lets go of the cubit before the cubit is closed, and is left empty.
        model.setSource(nullptr);
        QCOMPARE(model.count(), 0);
        cubit.close();
        repo->log.drain();
    }
};

// Runs with a QCoreApplication, as nothing here needs a display. The .moc file is included because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMessageListModel)
#include "tst_message_list_model.moc"
