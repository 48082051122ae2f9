// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/data/models/content_type.h"
#include "features/compose/data/repositories/attachment_picker_impl.h"
#include "features/compose/domain/entities/draft.h"

#include "support/await.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

/** Gives back whatever the test set, as a dialog would. */
class FakeDialog final : public FileOpenDialog
{
public:
    // Paths the dialog hands back. Left empty, it stands for a user who cancelled.
    QStringList chosen;
    bool broken = false;
    // Counted before the throw, so a dialog that fails still counts as opened.
    int opened = 0;

    // Being a coroutine, it keeps a throw inside the returned task, and the exception reaches the
    // picker only when the picker awaits it.
    QCoro::Task<QStringList> openFiles() override
    {
        ++opened;
        if (broken)
            throw std::runtime_error("no dialog");
        co_return chosen;
    }
};

// Creates a real file in the temporary folder and returns its full path. The file is closed on
// return, so the bytes are on disk before the picker opens it; the folder must outlive every use
// of the path.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return file.fileName();
}

} // namespace

// Runs the picker against real temporary files, with only the dialog faked, and checks the small
// pure helpers around it: content type by name, file name from a path, attachment equality and
// draft emptiness.
class TestAttachmentPicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The names belong to no file on disk: the type comes from the name alone.
    void contentTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("pdf") << "fatura.pdf"
                             << "application/pdf";
        // The extension is matched without regard to case.
        QTest::newRow("capital JPG") << "FOTO.JPG"
                                     << "image/jpeg";
        QTest::newRow("jpeg") << "a.jpeg"
                              << "image/jpeg";
        // The lookup takes what follows the last dot: docx decides here and csv is ignored.
        QTest::newRow("last dot counts") << "planilha.csv.docx"
                                         << "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
        QTest::newRow("htm") << "page.htm"
                             << "text/html";
        QTest::newRow("mp4") << "video.mp4"
                             << "video/mp4";
        // A name without an extension, with an unknown one or with nothing after the dot falls
        // back to the generic binary type, never to an empty string.
        QTest::newRow("no dot") << "LEIAME"
                                << "application/octet-stream";
        QTest::newRow("unknown") << "a.xyz"
                                 << "application/octet-stream";
        QTest::newRow("trailing dot") << "a."
                                      << "application/octet-stream";
        // A leading dot still starts an extension, so the whole name after it decides the type.
        QTest::newRow("dot file") << ".json"
                                  << "application/json";
    }
    void contentTypes()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QCOMPARE(contentTypeFor(name), type);
    }

    // The batch comes back in the order the dialog gave, with the bytes of each file untouched.
    void picksFilesInOrder()
    {
        QTemporaryDir dir;
        FakeDialog dialog;
        // The names are out of alphabetical order on purpose, so a sorted result would fail. The
        // second content starts with a zero byte and needs its length given, or the array would
        // end before it began.
        dialog.chosen = {write(dir, QStringLiteral("b.PNG"), "png"),
                         write(dir, QStringLiteral("a.txt"), QByteArray("\0x", 2))};
        AttachmentPickerImpl picker(dialog);
        const PickedFiles result = awaitTask(picker.pick(1000));
        QVERIFY(!result.tooLarge);
        const QList<OutgoingAttachment> &picked = result.files;
        QCOMPARE(picked.size(), 2);
        QCOMPARE(picked[0].filename, QStringLiteral("b.PNG"));
        QCOMPARE(picked[0].contentType, QStringLiteral("image/png"));
        QCOMPARE(picked[0].bytes, QByteArray("png"));
        QCOMPARE(picked[1].bytes, QByteArray("\0x", 2));
    }

    // Each row sets one reason for an empty result; a cancelled dialog, an unreadable file and a
    // failing dialog must look the same to the caller.
    void nothingAddedWhen_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<bool>("broken");
        QTest::newRow("cancelled") << true << false << false;
        QTest::newRow("one file cannot be read") << false << true << false;
        QTest::newRow("the dialog fails") << false << false << true;
    }
    void nothingAddedWhen()
    {
        QFETCH(bool, cancelled);
        QFETCH(bool, unreadable);
        QFETCH(bool, broken);
        QTemporaryDir dir;
        FakeDialog dialog;
        dialog.broken = broken;
        // The failing row gets a readable file as well, so its empty result can only come from the
        // throw.
        if (!cancelled)
            dialog.chosen = {write(dir, QStringLiteral("ok.txt"), "ok")};
        // This path is never created. It follows a readable file, so the row shows that one
        // failure drops the whole batch and not just its own entry.
        if (unreadable)
            dialog.chosen.append(dir.filePath(QStringLiteral("gone.txt")));
        AttachmentPickerImpl picker(dialog);
        const PickedFiles result = awaitTask(picker.pick(1000));
        QVERIFY(result.files.isEmpty());
        // The size flag stays down: it is kept for batches over the budget and does not report
        // other failures.
        QVERIFY(!result.tooLarge);
        QCOMPARE(dialog.opened, 1);
    }

    void budgetIsCheckedBeforeReading_data()
    {
        QTest::addColumn<QList<qint64>>("sizes"); // -1: a device that never ends
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<bool>("tooLarge");
        // The budget covers the sum of the files and is inclusive: 600 + 400 = 1000 passes, while
        // 600 + 401 = 1001 refuses both files, though each would fit alone.
        QTest::newRow("exactly the budget") << QList<qint64>{600, 400} << qint64(1000) << false;
        QTest::newRow("one byte more refuses the batch") << QList<qint64>{600, 401} << qint64(1000) << true;
        QTest::newRow("nothing left") << QList<qint64>{1} << qint64(0) << true;
        // Sparse: 8 GiB that take no disk and would take minutes (and the memory) to read.
        QTest::newRow("huge file is never read") << QList<qint64>{8LL << 30} << qint64(26'214'400) << true;
#ifdef Q_OS_LINUX
        // The reported size of 0 passes any check made beforehand, so the reading itself must also
        // stop once it goes past the budget.
        QTest::newRow("a device that says 0 bytes and never ends") << QList<qint64>{-1} << qint64(4096) << true;
#endif
    }
    void budgetIsCheckedBeforeReading()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(qint64, budget);
        QFETCH(bool, tooLarge);
        QTemporaryDir dir;
        FakeDialog dialog;
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            if (sizes[i] < 0) {
                dialog.chosen.append(QStringLiteral("/dev/zero"));
                continue;
            }
            // Resizing gives the file its length without writing content. It closes at the end of
            // each turn of the loop, before the picker runs.
            QFile file(dir.filePath(QStringLiteral("f%1.bin").arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(sizes[i]));
            dialog.chosen.append(file.fileName());
        }
        AttachmentPickerImpl picker(dialog);
        const PickedFiles result = awaitTask(picker.pick(budget));
        QCOMPARE(result.tooLarge, tooLarge);
        QList<qint64> read;
        for (const OutgoingAttachment &a : result.files)
            read.append(a.bytes.size());
        // A refused batch returns no files at all; an accepted one returns every file at its full
        // size, in order.
        QCOMPARE(read, tooLarge ? QList<qint64>{} : sizes);
    }

    // Both separators are recognised whatever the platform, and a path without one is already the
    // name.
    void namesFromEitherSeparator()
    {
        QCOMPARE(AttachmentPickerImpl::fileNameOf(QStringLiteral("C:\\Users\\ana\\fatura.pdf")),
                 QStringLiteral("fatura.pdf"));
        QCOMPARE(AttachmentPickerImpl::fileNameOf(QStringLiteral("/home/ana/foto.png")), QStringLiteral("foto.png"));
        QCOMPARE(AttachmentPickerImpl::fileNameOf(QStringLiteral("solto.txt")), QStringLiteral("solto.txt"));
    }

    // Equality looks at the name, type and number of bytes: abc equals xyz, but not the longer
    // abcd. Tests that care about content must therefore compare the bytes themselves.
    void attachmentEqualityIgnoresContent()
    {
        const OutgoingAttachment a{QStringLiteral("a.txt"), QStringLiteral("text/plain"), QByteArray("abc")};
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(a, (OutgoingAttachment{QStringLiteral("a.txt"), QStringLiteral("text/plain"), QByteArray("xyz")}));
        QVERIFY(!(a == OutgoingAttachment{QStringLiteral("a.txt"), QStringLiteral("text/plain"), QByteArray("abcd")}));
    }

    // Whitespace in the subject and text counts as nothing written. A chosen sender and the names
    // of forwarded attachments do not make a draft worth keeping either, but a single copy
    // recipient does.
    void draftEmptiness()
    {
        QVERIFY(Draft::empty().isEmpty());
        Draft d;
        d.subject = QStringLiteral(" ");
        d.text = QStringLiteral("\n\t");
        QVERIFY(d.isEmpty());
        d.from = QStringLiteral("a@x.com");
        d.forwardedAttachments = {QStringLiteral("x.pdf")};
        QVERIFY(d.isEmpty());
        QVERIFY(!d.copyWith({.cc = QList<Address>{{QString(), QStringLiteral("b@x.com")}}}).isEmpty());
        QCOMPARE(d.copyWith({.to = QList<Address>{{QString(), QStringLiteral("t@x.com")}}}).recipients().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAttachmentPicker)
#include "tst_attachment_picker.moc"
