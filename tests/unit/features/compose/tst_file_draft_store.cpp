// SPDX-License-Identifier: GPL-3.0-or-later
// The kept drafts on disk: every field back whole, replaced only by a complete write, damaged files
// skipped and moved aside without hiding the others, and each account seeing only its own.
#include "features/compose/data/repositories/file_draft_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both addresses share the domain that the test of file names searches for, so either would be
// noticed if it leaked into a path.
const QString kAna = QStringLiteral("ana.souza@kestrim.com.br");
const QString kBia = QStringLiteral("bia@kestrim.com.br");

// Fills every field with a value that is easy to damage, so a field lost or altered on the way to
// disk shows up in a comparison. The default id is also spelled out in the tests of damaged files,
// which edit it and build paths from it.
StoredDraft fullDraft(const QString &id = QStringLiteral("0b6f1c0e-1111-4a2b-9c3d-000000000001"))
{
    StoredDraft s;
    s.id = id;
    s.account = kAna;
    s.mailbox = QStringLiteral("anasouza.rj@gmail.com");
    s.cursor = 17;
    // The 250 milliseconds are there to catch a time stored only to the second.
    s.savedAt = QDateTime(QDate(2026, 3, 7), QTime(14, 30, 5, 250), Qt::UTC);
    Draft &d = s.draft;
    d.mode = ComposeMode::forward;
    d.to = {{QStringLiteral("João \"Jota\" Silva"), QStringLiteral("joao@exemplo.com.br")}};
    d.cc = {{QString(), QStringLiteral("cc@exemplo.com.br")}, {QStringLiteral("Bia"), kBia}};
    d.bcc = {{QStringLiteral("Oculto"), QStringLiteral("oculto@exemplo.com.br")}};
    d.subject = QStringLiteral("Fwd: Orçamento — versão 2 ✓");
    // Mixes what JSON must escape (tab, line ends, backslash, quote, a null character) with
    // accented letters. The literal keeps its full length, so the null does not cut the text.
    d.text = QStringLiteral("Olá,\n\n\tsegue o orçamento.\r\nLinha com \\ e \" e \u0000 nulo.\n> citação");
    // One attachment holds bytes that are not text, the other holds none. An empty attachment is
    // valid and must not be taken for a lost one.
    d.attachments = {
        {QStringLiteral("planta.pdf"), QStringLiteral("application/pdf"), QByteArray("%PDF-1.4\x00\xff\x01", 11)},
        {QStringLiteral("vazio.txt"), QStringLiteral("text/plain"), QByteArray()}};
    d.ref = MessageRef{QStringLiteral("Clientes/2024"), 4242};
    d.forwardedAttachments = {QStringLiteral("original.png")};
    d.from = QStringLiteral("anasouza.rj@gmail.com");
    return s;
}

// Lists everything below a folder, hidden entries included, with paths relative to it: a folder d
// holding f gives d and d/f. A folder that does not exist gives an empty list.
QStringList filesUnder(const QString &path)
{
    QStringList out;
    QDir dir(path);
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        out.append(info.fileName());
        if (info.isDir()) {
            for (const QString &inner : filesUnder(info.filePath()))
                out.append(info.fileName() + QLatin1Char('/') + inner);
        }
    }
    return out;
}

// Replaces a file's content directly, going round the store, to imitate damage or leftovers. The
// file is closed on return, so a store can read it at once.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Works on real temporary folders. Most tests save with one store and list with a second one on
// the same folder, so what they see comes from disk and not from memory. Paths are built from the
// account's folder plus the draft id, which ties these tests to the layout on disk: one .json file
// and one .files folder per draft.
class TestFileDraftStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFieldComesBackWhole()
    {
        QTemporaryDir root;
        FileDraftStore store(root.path());
        const StoredDraft saved = fullDraft();
        QVERIFY(store.save(saved));

        // A fresh store, as at the next start, reads what the last one wrote.
        FileDraftStore again(root.path());
        const QList<StoredDraft> read = again.list(kAna);
        QCOMPARE(read.size(), 1);
        const StoredDraft &r = read.first();
        QCOMPARE(r.draft, saved.draft);
        // Comparing drafts does not compare attachment bytes, because attachment equality only
        // looks at name, type and size. The content needs its own check.
        QCOMPARE(r.draft.attachments.at(0).bytes, saved.draft.attachments.at(0).bytes);
        QCOMPARE(r.id, saved.id);
        QCOMPARE(r.account, saved.account);
        QCOMPARE(r.mailbox, saved.mailbox);
        QCOMPARE(r.cursor, saved.cursor);
        QCOMPARE(r.savedAt, saved.savedAt);
        // The account's address is written inside, but names no file or folder.
        QVERIFY(!filesUnder(root.path()).join(QLatin1Char(' ')).contains(QStringLiteral("kestrim")));
    }

    void onlyTheUserCanReadIt()
    {
        QTemporaryDir root;
        // A folder that does not exist yet, so the store has to create it and its permissions are
        // the store's own doing.
        FileDraftStore store(root.path() + QStringLiteral("/drafts"));
        QVERIFY(store.save(fullDraft()));
        const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const QString folder = store.accountFolder(kAna);
        for (const QString &path : {root.path() + QStringLiteral("/drafts"), folder}) {
            // The User flags describe the current user's access and repeat the owner's, so they
            // are masked out. The exact comparison then fails on any right given to the group or
            // to others.
            QCOMPARE(QFile::permissions(path)
                         & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                     owner | QFileDevice::ExeOwner);
        }
        // Goes through the attachments folder too: folders need the execute right to be entered,
        // files must not have it.
        for (const QString &name : filesUnder(folder)) {
            const QFileInfo info(folder + QLatin1Char('/') + name);
            const auto permissions = QFile::permissions(info.filePath())
                & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
            QCOMPARE(permissions, info.isDir() ? owner | QFileDevice::ExeOwner : owner);
        }
    }

    void aWriteCutShortKeepsTheLastGoodDraft()
    {
        QTemporaryDir root;
        bool breakWrites = false;
        // The store takes the function that writes bytes to a device and treats false as a failed
        // write. The flag is captured by reference, so the same store can save well first and fail
        // later.
        FileDraftStore store(root.path(), [&](QIODevice &device, const QByteArray &bytes) {
            if (!breakWrites)
                return device.write(bytes) == bytes.size();
            // Half of the bytes do reach the device, as when a disk fills up, so the store must
            // not let a partial file take the place of the good one.
            device.write(bytes.left(bytes.size() / 2));
            return false;
        });
        StoredDraft good = fullDraft();
        QVERIFY(store.save(good));

        breakWrites = true;
        StoredDraft longer = good;
        longer.draft.text = QString(200'000, QLatin1Char('x'));
        QVERIFY(!store.save(longer));
        // A new attachment whose bytes could not be written leaves the draft as it was too.
        longer.draft.text = good.draft.text;
        longer.draft.attachments.append(
            {QStringLiteral("novo.bin"), QStringLiteral("application/octet-stream"), QByteArray(5000, 'n')});
        QVERIFY(!store.save(longer));

        // A half-written file a crash left beside the draft is neither read nor kept.
        const QString folder = store.accountFolder(kAna);
        // The name follows the pattern QSaveFile gives its temporary files: the final name, a dot
        // and six characters.
        writeRaw(folder + QLatin1Char('/') + good.id + QStringLiteral(".json.Ab12Cd"),
                 QByteArray("{\"version\":1,\"id\""));

        FileDraftStore again(root.path());
        const QList<StoredDraft> read = again.list(kAna);
        // Still one draft: neither the two failed saves nor the leftover adds an entry.
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().draft, good.draft);
        QCOMPARE(read.first().draft.attachments.at(0).bytes, good.draft.attachments.at(0).bytes);
        QVERIFY(!QFile::exists(folder + QLatin1Char('/') + good.id + QStringLiteral(".json.Ab12Cd")));
    }

    // Attachments live in files of their own beside the draft. They are written when new, left
    // alone while unchanged, and deleted once the draft no longer has them.
    void attachmentFilesFollowTheDraft()
    {
        QTemporaryDir root;
        FileDraftStore store(root.path());
        StoredDraft s = fullDraft();
        const QString files = store.accountFolder(kAna) + QLatin1Char('/') + s.id + QStringLiteral(".files");
        QVERIFY(store.save(s));
        // One file per attachment, the empty one included.
        QCOMPARE(QDir(files).entryList(QDir::Files).size(), 2);

        s.draft.text += QStringLiteral(" mais");
        // The time of the last change is the evidence: if saving a new text wrote the attachments
        // again, it would move. Long attachments would make every save of a text slow.
        const QDateTime written =
            QFileInfo(files + QLatin1Char('/') + QDir(files).entryList(QDir::Files).first()).lastModified();
        QVERIFY(store.save(s));
        QCOMPARE(QFileInfo(files + QLatin1Char('/') + QDir(files).entryList(QDir::Files).first()).lastModified(),
                 written);

        // Only the list in the draft changes here; the save itself has to clear the file that no
        // entry uses any more.
        s.draft.attachments.removeFirst();
        QVERIFY(store.save(s));
        QCOMPARE(QDir(files).entryList(QDir::Files).size(), 1);

        store.remove(kAna, s.id);
        QVERIFY(store.list(kAna).isEmpty());
        // Nothing may remain in the account's folder, neither the attachments folder nor an empty
        // shell of it.
        QVERIFY(filesUnder(store.accountFolder(kAna)).isEmpty());
    }

    // Most rows are a file the store really wrote with one thing broken, so each row fails for
    // that reason alone.
    void aDamagedFileIsSkippedAndMovedAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The bytes are read out before the temporary folder disappears with the end of the
        // lambda. Attachments are cleared so that the file is complete without its .files folder.
        const QByteArray good = [] {
            QTemporaryDir dir;
            FileDraftStore store(dir.path());
            StoredDraft s = fullDraft();
            s.draft.attachments.clear();
            store.save(s);
            QFile file(store.accountFolder(kAna) + QLatin1Char('/') + s.id + QStringLiteral(".json"));
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << good.left(good.size() / 2);
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01garbage", 11);
        QTest::newRow("not an object") << QByteArray("[1,2,3]");
        // These replacements depend on the exact text the store writes. If one stopped matching,
        // the file would stay good, two drafts would be listed and the row would fail. Each works
        // on a copy, since replace changes the array in place.
        QTest::newRow("no version") << QByteArray(good).replace(",\"version\":1", "");
        // The old subject moves to an unknown key x, so the JSON still parses and only the type of
        // the subject is wrong.
        QTest::newRow("text of the wrong type") << QByteArray(good).replace("\"subject\":\"", "\"subject\":7,\"x\":\"");
        QTest::newRow("unknown mode") << QByteArray(good).replace("\"mode\":\"forward\"", "\"mode\":\"fax\"");
        // The file name keeps 1111 while the id inside says 2222; the two must agree.
        QTest::newRow("another id inside") << QByteArray(good).replace("0b6f1c0e-1111", "0b6f1c0e-2222");
    }
    void aDamagedFileIsSkippedAndMovedAside()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir root;
        FileDraftStore store(root.path());
        // A healthy neighbour, there to show that the damaged file does not hide it.
        const StoredDraft other = fullDraft(QStringLiteral("0b6f1c0e-9999-4a2b-9c3d-000000000009"));
        QVERIFY(store.save(other));
        const QString folder = store.accountFolder(kAna);
        const QString damaged = folder + QStringLiteral("/0b6f1c0e-1111-4a2b-9c3d-000000000001.json");
        writeRaw(damaged, content);

        // Must come before the listing. It also makes the warning compulsory: the test fails if no
        // such message is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("skipped and moved aside")));
        const QList<StoredDraft> read = FileDraftStore(root.path()).list(kAna);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().id, other.id);
        QVERIFY(!QFile::exists(damaged));
        const QStringList aside = QDir(folder + QStringLiteral("/aside")).entryList(QDir::Files);
        QCOMPARE(aside.size(), 1);
        // The original name stays at the front and something is added after a dot, so the file can
        // still be traced to its draft.
        QVERIFY(aside.first().startsWith(QStringLiteral("0b6f1c0e-1111-4a2b-9c3d-000000000001.json.")));
        // Once aside, it no longer troubles a start.
        QCOMPARE(FileDraftStore(root.path()).list(kAna).size(), 1);
    }

    // A version above the known one is not damage. The draft is left out of the list, with a
    // warning, but stays in place and is not moved aside.
    void aNewerFormatIsLeftForTheClientThatWroteIt()
    {
        QTemporaryDir root;
        FileDraftStore store(root.path());
        StoredDraft s = fullDraft();
        QVERIFY(store.save(s));
        const QString path = store.accountFolder(kAna) + QLatin1Char('/') + s.id + QStringLiteral(".json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the version number changes, from 1 to 2, so everything else in the file is still
        // readable and the number alone decides.
        const QByteArray newer = file.readAll().replace("\"version\":1", "\"version\":2");
        file.close();
        writeRaw(path, newer);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("newer version")));
        QVERIFY(FileDraftStore(root.path()).list(kAna).isEmpty());
        QVERIFY(QFile::exists(path));
        // Its attachments stay with it.
        QCOMPARE(QDir(store.accountFolder(kAna) + QLatin1Char('/') + s.id + QStringLiteral(".files"))
                     .entryList(QDir::Files)
                     .size(),
                 2);
    }

    void aLostAttachmentLeavesTheTextWhole()
    {
        QTemporaryDir root;
        FileDraftStore store(root.path());
        const StoredDraft s = fullDraft();
        QVERIFY(store.save(s));
        const QString files = store.accountFolder(kAna) + QLatin1Char('/') + s.id + QStringLiteral(".files");
        // The test does not know the names of the files, so it tells them apart by size: the 11
        // bytes of planta.pdf are replaced by the 7 of changed, and the empty file is left alone.
        for (const QString &name : QDir(files).entryList(QDir::Files)) {
            if (QFileInfo(files + QLatin1Char('/') + name).size() > 0)
                writeRaw(files + QLatin1Char('/') + name, QByteArray("changed"));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("lost an attachment")));
        const QList<StoredDraft> read = FileDraftStore(root.path()).list(kAna);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().draft.text, s.draft.text);
        // Only the attachment whose content no longer matches is dropped; the draft and its other
        // attachment stay.
        QCOMPARE(read.first().draft.attachments.size(), 1);
        QCOMPARE(read.first().draft.attachments.first().filename, QStringLiteral("vazio.txt"));
    }

    // Separation holds twice: each account has its own folder, and the account written inside each
    // file is compared with the one asked for.
    void eachAccountSeesOnlyItsOwn()
    {
        QTemporaryDir root;
        FileDraftStore store(root.path());
        StoredDraft ana = fullDraft();
        StoredDraft bia = fullDraft(QStringLiteral("0b6f1c0e-2222-4a2b-9c3d-000000000002"));
        bia.account = kBia;
        QVERIFY(store.save(ana));
        QVERIFY(store.save(bia));

        QCOMPARE(store.list(kAna).size(), 1);
        QCOMPARE(store.list(kAna).first().id, ana.id);
        // The address is the same account however it is typed.
        QCOMPARE(store.list(QStringLiteral("Ana.Souza@Kestrim.com.br")).size(), 1);
        QCOMPARE(store.list(kBia).first().id, bia.id);
        QVERIFY(store.list(QStringLiteral("outro@kestrim.com.br")).isEmpty());

        // A file of another account copied into this one's folder is not shown here either.
        QVERIFY(QFile::copy(store.accountFolder(kBia) + QLatin1Char('/') + bia.id + QStringLiteral(".json"),
                            store.accountFolder(kAna) + QLatin1Char('/') + bia.id + QStringLiteral(".json")));
        // The copy has a valid id and content, so only the account inside gives it away.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another account")));
        QCOMPARE(store.list(kAna).size(), 1);

        // Removing by another account's key touches nothing of this one.
        store.remove(kBia, ana.id);
        QCOMPARE(store.list(kAna).size(), 1);
    }

    void newestComesFirstAndBadIdsAreRefused()
    {
        QTemporaryDir root;
        FileDraftStore store(root.path());
        // The ids run against the expected order, and the newer draft is saved first. Sorting by
        // name or by order of saving would put a1 in front; only the saved time, 60 seconds apart,
        // puts b2 there.
        StoredDraft older = fullDraft(QStringLiteral("a1"));
        StoredDraft newer = fullDraft(QStringLiteral("b2"));
        newer.savedAt = older.savedAt.addSecs(60);
        QVERIFY(store.save(newer));
        QVERIFY(store.save(older));
        const QList<StoredDraft> read = store.list(kAna);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).id, QStringLiteral("b2"));

        // The id becomes part of a path, and this one would climb out of the account's folder.
        StoredDraft escaping = fullDraft(QStringLiteral("../../x"));
        QVERIFY(!store.save(escaping));
        // Without an account there is no folder the draft could belong to, so the save is refused.
        StoredDraft nobody = fullDraft();
        nobody.account = QString();
        QVERIFY(!store.save(nobody));
    }
};

QTEST_GUILESS_MAIN(TestFileDraftStore)
#include "tst_file_draft_store.moc"
