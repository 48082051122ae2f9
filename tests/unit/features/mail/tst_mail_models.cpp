// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/data/models/mail_models.h"
#include "features/mail/domain/entities/mail_action.h"

#include <QTest>

// Checks how JSON from the mail service becomes value types, how tabs become JSON again, and what
// text the types and actions show to the user. Sample JSON goes through parse() into a MailModels
// reader, and the result is compared with a value built by hand. The readers fill in defaults for
// absent fields, but a field of the wrong kind or a missing key such as a uid raises FormatError.
// Tables live in slots ending in _data, whose rows feed the slot of the same name, one call per
// row. The tests share no state, so their order does not matter.
Q_DECLARE_METATYPE(FolderRole)
Q_DECLARE_METATYPE(MailAction)

namespace {

// Hands the bytes over as a C string, so the JSON text ends at the first NUL byte. Characters such
// as U+202E therefore go into the samples as JSON escapes, never as raw control bytes.
Json parse(const QByteArray &text)
{
    return Json::parse(text.constData());
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them by itself. A new test
// needs no registration, but a data slot must keep the exact name of its test plus _data, or the
// test runs without rows.
class TestMailModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void folderLabels_data()
    {
        // Column types must match what the rows stream in. A bare literal becomes a QString, which
        // suits the label column, while JSON cells have to be wrapped in QByteArray explicitly.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<FolderRole>("role");
        QTest::addColumn<QString>("label");
        QTest::newRow("inbox") << QByteArray("{\"name\":\"INBOX\",\"role\":\"inbox\"}") << FolderRole::inbox
                               << "Entrada";
        // Role words are matched exactly. "Inbox" is not "inbox", so the folder falls to other,
        // and its label then comes from the name instead of the fixed text "Entrada".
        QTest::newRow("role is case-sensitive")
            << QByteArray("{\"name\":\"INBOX\",\"role\":\"Inbox\"}") << FolderRole::other << "INBOX";
        QTest::newRow("junk by role") << QByteArray("{\"name\":\"[Gmail]/Spam\",\"role\":\"junk\"}") << FolderRole::junk
                                      << "Spam";
        QTest::newRow("other: short name") << QByteArray("{\"name\":\"[Gmail]/Spam\"}") << FolderRole::other << "Spam";
        // For role other the label drops a leading "[Gmail]/" first and then an inbox prefix:
        // "[Gmail]/INBOX/Faturas" becomes "INBOX/Faturas", then "Faturas". A null role counts as
        // none.
        QTest::newRow("both prefixes") << QByteArray("{\"name\":\"[Gmail]/INBOX/Faturas\",\"role\":null}")
                                       << FolderRole::other << "Faturas";
        QTest::newRow("dotted inbox child")
            << QByteArray("{\"name\":\"INBOX.Clientes\",\"role\":\"x\"}") << FolderRole::other << "Clientes";
        // The inbox prefix needs a separator, "/" or ".", right after it. Matching the bare word
        // would cut this name down to "ES".
        QTest::newRow("INBOXES keeps its name")
            << QByteArray("{\"name\":\"INBOXES\"}") << FolderRole::other << "INBOXES";
        // Fixes the order of the two cuts. "INBOX/" goes, but the "[Gmail]/" behind it stays,
        // because that prefix is looked for just once, at the start of the full name.
        QTest::newRow("inbox prefix only after gmail")
            << QByteArray("{\"name\":\"INBOX/[Gmail]/x\"}") << FolderRole::other << "[Gmail]/x";
        QTest::newRow("all mail") << QByteArray("{\"name\":\"[Gmail]/Todos\",\"role\":\"all\"}") << FolderRole::all
                                  << "Todos os e-mails";
        QTest::newRow("flagged") << QByteArray("{\"name\":\"Starred\",\"role\":\"flagged\"}") << FolderRole::flagged
                                 << "Com estrela";
    }
    void folderLabels()
    {
        QFETCH(QByteArray, json);
        QFETCH(FolderRole, role);
        QFETCH(QString, label);
        const Folder folder = MailModels::folder(parse(json));
        QCOMPARE(folder.role, role);
        QCOMPARE(folder.label(), label);
    }

    // The two lists together split the roles into main and other ones. A role added to the enum
    // belongs in one of them, since nothing here goes through the enum by itself.
    void mainRoles()
    {
        const QList<FolderRole> main{FolderRole::inbox, FolderRole::sent,    FolderRole::drafts, FolderRole::junk,
                                     FolderRole::trash, FolderRole::archive, FolderRole::flagged};
        for (const FolderRole role : main)
            QVERIFY(isMainRole(role));
        for (const FolderRole role : {FolderRole::all, FolderRole::important, FolderRole::other})
            QVERIFY(!isMainRole(role));
    }

    void sizeLabels_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("label");
        QTest::newRow("0") << qint64(0) << "0 B";
        QTest::newRow("1023") << qint64(1023) << "1023 B";
        QTest::newRow("1024") << qint64(1024) << "1 KB";
        // Kilobytes are rounded to the nearest whole number: 1535 / 1024 is about 1.499 and gives
        // 1, while 1536 / 1024 is exactly 1.5 and gives 2.
        QTest::newRow("1535 rounds down") << qint64(1535) << "1 KB";
        QTest::newRow("1536 rounds up") << qint64(1536) << "2 KB";
        // The unit is chosen from the byte count before rounding. One byte short of a megabyte is
        // still shown in KB, and 1023.999 rounds to "1024 KB" rather than moving on to "1.0 MB".
        QTest::newRow("1048575") << qint64(1048575) << "1024 KB";
        QTest::newRow("1048576") << qint64(1048576) << "1.0 MB";
        // Megabytes keep one decimal, even when it is zero as in the row above: 2621440 / 1048576
        // = 2.5.
        QTest::newRow("2.5 MB") << qint64(2621440) << "2.5 MB";
    }
    void sizeLabels()
    {
        QFETCH(qint64, size);
        QFETCH(QString, label);
        Attachment a;
        a.size = size;
        QCOMPARE(a.sizeLabel(), label);
    }

    void attachments()
    {
        // The index alone is enough for an attachment. 2.9 is cut to 2, the name falls back to
        // "anexo", and the other fields stay empty, zero or false.
        const Attachment bare = MailModels::attachment(parse("{\"index\":2.9}"));
        QCOMPARE(bare, (Attachment{2, QStringLiteral("anexo"), QString(), 0, false, QString()}));
        QVERIFY(!bare.isImage());

        // The declared type says nothing of an image here, so the answer comes from the file
        // extension, compared without regard to case. The next check is the reverse: no extension,
        // but an image type in capitals.
        const Attachment photo = MailModels::attachment(parse(
            "{\"index\":0,\"filename\":\"FOTO.JPG\",\"content_type\":\"application/octet-stream\",\"size\":10,\"inline\":true,\"content_id\":\"foto@x\"}"));
        QVERIFY(photo.isImage());
        QVERIFY(photo.isInline);
        QCOMPARE(photo.contentId, QStringLiteral("foto@x"));
        QVERIFY(
            MailModels::attachment(parse("{\"index\":0,\"filename\":\"x\",\"content_type\":\"IMAGE/PNG\"}")).isImage());
        // The name is cleaned once, where it enters: shown and saved the same.
        QCOMPARE(MailModels::attachment(parse("{\"index\":0,\"filename\":\"nota\\u202Etxt.exe. \"}")).filename,
                 QStringLiteral("notatxt.exe"));
        // Neither route may accept this one: the last extension is pdf, whatever stands before it,
        // and SVG is not counted as an image although its type begins with "image/".
        QVERIFY(!MailModels::attachment(
                     parse("{\"index\":0,\"filename\":\"x.png.pdf\",\"content_type\":\"image/svg+xml\"}"))
                     .isImage());
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: none
        // The one instant most rows describe. The offset rows differ in wall time but meet here:
        // 11:30 at -03:00, 17:30 at +0300 and 16:30 at +02 are all 14:30 UTC.
        const QDateTime utc(QDate(2024, 3, 7), QTime(14, 30), Qt::UTC);
        QTest::newRow("Z") << "2024-03-07T14:30:00Z" << utc;
        QTest::newRow("lower-case z without seconds") << "2024-03-07t14:30z" << utc;
        QTest::newRow("offset with colon") << "2024-03-07T11:30:00-03:00" << utc;
        QTest::newRow("offset without colon") << "2024-03-07T17:30:00+0300" << utc;
        QTest::newRow("hour-only offset") << "2024-03-07T16:30+02" << utc;
        // Digits past the milliseconds are dropped, so .123456 adds 123 ms. The comma row shows
        // that a fraction is read by place value: ",5" is half a second, 500 ms, not 5 ms.
        QTest::newRow("fraction") << "2024-03-07T14:30:00.123456Z" << utc.addMSecs(123);
        QTest::newRow("comma fraction") << "2024-03-07T14:30:00,5Z" << utc.addMSecs(500);
        // Text without a zone is taken as local time. The expected value is built in local time
        // too, so the row holds in whatever zone the tests run.
        QTest::newRow("space, no zone: local")
            << "2024-03-07 14:30:05" << QDateTime(QDate(2024, 3, 7), QTime(14, 30, 5));
        QTest::newRow("date only: local midnight") << "2024-03-07" << QDateTime(QDate(2024, 3, 7), QTime(0, 0));
        QTest::newRow("word") << "ontem" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        // Fits the pattern but not the calendar, since February 2024 ends on the 29th. Such a date
        // gives none instead of rolling over into March.
        QTest::newRow("no such day") << "2024-02-30T10:00:00Z" << QDateTime();
        QTest::newRow("hour 25") << "2024-03-07T25:00:00Z" << QDateTime();
        QTest::newRow("trailing text") << "2024-03-07T14:30:00Z tomorrow" << QDateTime();
        QTest::newRow("fraction without digits") << "2024-03-07T14:30:00.Z" << QDateTime();
        QTest::newRow("broken offset") << "2024-03-07T14:30:00+3" << QDateTime();
        QTest::newRow("mail header form") << "Thu, 07 Mar 2024 14:30:00 +0000" << QDateTime();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> date = MailModels::date(text);
        if (!expected.isValid()) {
            QCOMPARE(date, std::nullopt);
            return;
        }
        // A failed QVERIFY leaves the function, so the dereference below is never reached with an
        // empty optional.
        QVERIFY(date);
        QCOMPARE(*date, expected);
        // QDateTime equality compares instants, so a UTC result would pass the line above. The
        // conversion to local time has to be checked on its own.
        QCOMPARE(date->timeSpec(), Qt::LocalTime);
    }

    void pageDefaults()
    {
        // A whole number written as 120.0 is accepted. With page 1 and size 50 filled in, 1 * 50
        // is below 120, so there is more to load even though the message list is empty.
        const PagedMessages empty = MailModels::page(parse("{\"total\":120.0}"));
        QCOMPARE(empty.total, 120);
        QCOMPARE(empty.page, 1);
        QCOMPARE(empty.pageSize, 50);
        QVERIFY(empty.hasMore());
        QVERIFY(empty.messages.isEmpty() && empty.categories.isEmpty() && empty.tabs.isEmpty());

        // One answer that mixes good, partial and odd entries. Here 1 * 2 is below the total of 3,
        // so more follows; the last check of this test has 2 * 2 against 4, which is the end.
        const PagedMessages p = MailModels::page(parse(
            "{\"total\":3,\"page\":1,\"page_size\":2,\"messages\":["
            "{\"uid\":7,\"subject\":\"Oi\",\"from\":[{\"name\":\"Ana\",\"email\":\"ana@x.com\"},{}],\"date\":\"ontem\","
            "\"seen\":true,\"flagged\":null,\"folder\":\"INBOX\"},"
            "{\"uid\":-8.7}],"
            "\"categories\":{\"social\":{\"total\":4},\"primary\":{\"unseen\":2.5},\"junk\":7,\"updates\":null},"
            "\"tabs\":[\"skip\",{\"id\":\"primary\",\"name\":\"Principal\",\"color\":\"\"},{\"id\":\"x\",\"icon\":\"star\",\"color\":\"#FF0000\",\"hidden\":true}]}"));
        QVERIFY(p.hasMore());
        QCOMPARE(p.messages.size(), 2);
        const MessageSummary &row = p.messages[0];
        QCOMPARE(row.uid, 7);
        QCOMPARE(row.from, (QList<Address>{{QStringLiteral("Ana"), QStringLiteral("ana@x.com")}, {}}));
        QCOMPARE(row.date, std::nullopt); // unreadable, still listed
        QVERIFY(row.seen && !row.flagged);
        QCOMPARE(row.folder, QStringLiteral("INBOX"));
        // Fractions are cut towards zero, so -8.7 becomes -8, not -9. An absent folder stays
        // nullopt, which is distinct from an empty name.
        QCOMPARE(p.messages[1], (MessageSummary{-8, {}, {}, std::nullopt, false, false, std::nullopt}));
        // Key order as the service sent it; non-object entries skipped.
        QCOMPARE(p.categories,
                 (CategoryCounts{{QStringLiteral("social"), {4, 0}}, {QStringLiteral("primary"), {0, 2}}}));
        QCOMPARE(categoryCountOf(p.categories, QStringLiteral("primary")), (CategoryCount{0, 2}));
        // The text entry is skipped. An empty colour becomes nullopt, a missing icon becomes
        // "label", and a missing name stays empty because only the id is required.
        QCOMPARE(
            p.tabs,
            (QList<MailCategory>{
                {QStringLiteral("primary"), QStringLiteral("Principal"), QStringLiteral("label"), std::nullopt, false},
                {QStringLiteral("x"), QString(), QStringLiteral("star"), QStringLiteral("#FF0000"), true}}));
        QVERIFY(!MailModels::page(parse("{\"total\":4,\"page\":2,\"page_size\":2}")).hasMore());
    }

    // Each row breaks a single thing, so a failing row points at one check. Message rows are
    // stricter than tabs and categories: a 7 among the messages rejects the whole answer, while a
    // stray entry in the other two is skipped.
    void unreadableAnswers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("row without uid") << QByteArray("{\"messages\":[{\"subject\":\"x\"}]}");
        QTest::newRow("uid is a text") << QByteArray("{\"messages\":[{\"uid\":\"7\"}]}");
        QTest::newRow("row is not an object") << QByteArray("{\"messages\":[7]}");
        QTest::newRow("total is a text") << QByteArray("{\"total\":\"120\"}");
        QTest::newRow("subject is a number") << QByteArray("{\"messages\":[{\"uid\":1,\"subject\":5}]}");
        QTest::newRow("seen is a number") << QByteArray("{\"messages\":[{\"uid\":1,\"seen\":1}]}");
        // The kind of the value decides: a numeric date is an error, while text that cannot be
        // read as a date, such as "ontem", just gives no date.
        QTest::newRow("date is a number") << QByteArray("{\"messages\":[{\"uid\":1,\"date\":1700000000}]}");
        QTest::newRow("from is an object") << QByteArray("{\"messages\":[{\"uid\":1,\"from\":{\"email\":\"a\"}}]}");
        QTest::newRow("address name is a number") << QByteArray("{\"messages\":[{\"uid\":1,\"from\":[{\"name\":1}]}]}");
        QTest::newRow("messages is an object") << QByteArray("{\"messages\":{}}");
        QTest::newRow("categories is an array") << QByteArray("{\"categories\":[]}");
        QTest::newRow("category total is a text") << QByteArray("{\"categories\":{\"a\":{\"total\":\"1\"}}}");
        QTest::newRow("tab without id") << QByteArray("{\"tabs\":[{\"name\":\"x\"}]}");
        QTest::newRow("tab colour is a number") << QByteArray("{\"tabs\":[{\"id\":\"x\",\"color\":1}]}");
        QTest::newRow("tabs is an object") << QByteArray("{\"tabs\":{}}");
        QTest::newRow("answer is an array") << QByteArray("[]");
    }
    void unreadableAnswers()
    {
        QFETCH(QByteArray, json);
        // Only FormatError passes. An exception of another type fails the row, so a typo in the
        // sample JSON cannot be mistaken for a rejected answer.
        QVERIFY_THROWS_EXCEPTION(MailModels::FormatError, (void)MailModels::page(parse(json)));
    }

    void messages()
    {
        const Message m = MailModels::message(parse(
            "{\"uid\":5,\"folder\":\"INBOX\",\"subject\":\"Fatura\",\"from\":[{\"email\":\"a@x.com\"}],"
            "\"to\":[{\"name\":\"Bia\",\"email\":\"b@x.com\"}],\"cc\":null,\"reply_to\":[{\"email\":\"r@x.com\"}],"
            "\"date\":\"2024-03-07T14:30:00Z\",\"text\":\"oi\",\"html\":\"<p>oi</p>\",\"remote_images\":3,"
            "\"images_shown\":false,\"attachments\":[{\"index\":0,\"filename\":\"a.pdf\",\"size\":2048}]}"));
        QCOMPARE(m.uid, 5);
        QCOMPARE(m.replyTo, (QList<Address>{{QString(), QStringLiteral("r@x.com")}}));
        QVERIFY(m.cc.isEmpty());
        QCOMPARE(m.date, QDateTime(QDate(2024, 3, 7), QTime(14, 30), Qt::UTC).toLocalTime());
        QCOMPARE(m.remoteImages, 3);
        // value(0) gives a default attachment when the list is empty, so a lost attachment shows
        // up as a failed comparison rather than an out-of-range access.
        QCOMPARE(m.attachments.value(0).sizeLabel(), QStringLiteral("2 KB"));

        Message bare;
        bare.uid = 1;
        // Everything but the uid is optional, and the defaults of the reader must agree with those
        // of the struct. A new field with a different default in one of them breaks this line.
        QCOMPARE(MailModels::message(parse("{\"uid\":1}")), bare);
        QVERIFY_THROWS_EXCEPTION(MailModels::FormatError, (void)MailModels::message(parse("{\"folder\":\"INBOX\"}")));
        QVERIFY_THROWS_EXCEPTION(MailModels::FormatError,
                                 (void)MailModels::message(parse("{\"uid\":1,\"attachments\":[{}]}")));
        QVERIFY_THROWS_EXCEPTION(MailModels::FormatError,
                                 (void)MailModels::message(parse("{\"uid\":1,\"images_shown\":\"yes\"}")));
    }

    void foldersAnswer()
    {
        // An answer without the "folders" key is an empty list, not an error. An entry in the list
        // must have a name, though; without a role it becomes other, and its counts become 0.
        QVERIFY(MailModels::folders(parse("{}")).isEmpty());
        const QList<Folder> folders = MailModels::folders(parse(
            "{\"folders\":[{\"name\":\"INBOX\",\"role\":\"inbox\",\"total\":10,\"unseen\":2},{\"name\":\"A/B\"}]}"));
        QCOMPARE(folders,
                 (QList<Folder>{{QStringLiteral("INBOX"), FolderRole::inbox, 10, 2},
                                {QStringLiteral("A/B"), FolderRole::other, 0, 0}}));
        QVERIFY_THROWS_EXCEPTION(MailModels::FormatError,
                                 (void)MailModels::folders(parse("{\"folders\":[{\"role\":\"inbox\"}]}")));
    }

    void tabsConfigAndWriting()
    {
        // The text entry among the rules is skipped, but a rule object that lacks its category is
        // an error, as is a "rules" value that is not an array.
        const TabsConfig config = MailModels::tabsConfig(
            parse("{\"tabs\":[{\"id\":\"primary\",\"name\":\"Principal\",\"icon\":\"inbox\"}],"
                  "\"rules\":[{\"sender\":\"a@x.com\",\"category\":\"social\"},\"junk\"]}"));
        QCOMPARE(config.tabs.size(), 1);
        QCOMPARE(config.rules, (QList<SenderRule>{{QStringLiteral("a@x.com"), QStringLiteral("social")}}));
        QCOMPARE(MailModels::tabsConfig(parse("{}")), TabsConfig{});
        QVERIFY_THROWS_EXCEPTION(MailModels::FormatError,
                                 (void)MailModels::tabsConfig(parse("{\"rules\":[{\"sender\":\"a@x.com\"}]}")));
        QVERIFY_THROWS_EXCEPTION(MailModels::FormatError, (void)MailModels::tabsConfig(parse("{\"rules\":{}}")));

        const MailCategory fresh{QStringLiteral("new:3"), QStringLiteral("Viagens"), QStringLiteral("flight"),
                                 std::nullopt, false};
        // An id starting with "new:" marks a tab not saved yet, so it is not written, and an unset
        // colour is left out too. The dump is compared as text, so key order counts as well.
        QCOMPARE(json::dump(MailModels::tabJson(fresh)),
                 QByteArray("{\"name\":\"Viagens\",\"icon\":\"flight\",\"hidden\":false}"));
        const MailCategory primary{QStringLiteral("primary"), QStringLiteral("Principal"), QStringLiteral("inbox"),
                                   QStringLiteral("#112233"), true};
        QCOMPARE(
            json::dump(MailModels::tabJson(primary)),
            QByteArray(
                "{\"id\":\"primary\",\"name\":\"Principal\",\"icon\":\"inbox\",\"color\":\"#112233\",\"hidden\":true}"));
        // An empty colour reads as none, so it is left out when written back.
        const QList<MailCategory> read = MailModels::tabs(parse("[{\"id\":\"a\",\"color\":\"\"}]"));
        QVERIFY(!MailModels::tabJson(read.value(0)).contains("color"));
    }

    void builtinTabs()
    {
        // The leading :: is needed because this slot has the same name as the free function and
        // would hide it.
        QCOMPARE(::builtinTabs().size(), 4);
        QCOMPARE(::builtinTabs().value(1).name, QStringLiteral("Promoções"));
        MailCategory tab;
        tab.id = QStringLiteral("updates");
        QVERIFY(tab.builtin());
        tab.id = QStringLiteral("new:1");
        QVERIFY(!tab.builtin());
    }

    void actionTexts_data()
    {
        QTest::addColumn<MailAction>("action");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // A count of one has its own wording without a number. Zero takes the plural form, and
        // 1000 is printed without a thousands separator.
        QTest::newRow("read 1") << MailAction::read << 1 << "Mensagem marcada como lida";
        QTest::newRow("read 2") << MailAction::read << 2 << "2 mensagens marcadas como lidas";
        QTest::newRow("read 0") << MailAction::read << 0 << "0 mensagens marcadas como lidas";
        QTest::newRow("unread 3") << MailAction::unread << 3 << "3 mensagens marcadas como não lidas";
        QTest::newRow("flag 1") << MailAction::flag << 1 << "Mensagem com estrela";
        QTest::newRow("unflag 2") << MailAction::unflag << 2 << "2 mensagens sem estrela";
        QTest::newRow("archive 3") << MailAction::archive << 3 << "3 mensagens arquivadas";
        QTest::newRow("trash 1") << MailAction::trash << 1 << "Mensagem excluída";
        QTest::newRow("spam 1000, no grouping") << MailAction::spam << 1000 << "1000 mensagens movidas para o Spam";
        QTest::newRow("move 1") << MailAction::move << 1 << "Mensagem movida";
    }
    void actionTexts()
    {
        QFETCH(MailAction, action);
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(mailActionDone(action, count), text);
    }

    void actionIds()
    {
        QStringList ids;
        for (const MailAction action : allMailActions())
            ids << mailActionId(action);
        // These words go into the "action" field of the requests, and the list also fixes the
        // order of allMailActions(). Renaming one changes what is sent to the service.
        QCOMPARE(ids, (QStringList{"read", "unread", "flag", "unflag", "archive", "trash", "spam", "move"}));
        QCOMPARE(mailActionLabel(MailAction::spam), QStringLiteral("Denunciar spam"));
    }
};

// No application object is created, which is enough because nothing here waits for events. The moc
// file has to be included below since the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestMailModels)
#include "tst_mail_models.moc"
