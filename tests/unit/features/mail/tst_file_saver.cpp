// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/data/repositories/file_saver_impl.h"

#include "core/network/failure.h"
#include "support/await.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty. The tests compare with non-empty bytes, so a
// missing file still fails them.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because QVERIFY leaves the function with a plain return. The file is closed when it
// goes out of scope, so the bytes are written before the caller goes on.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Runs FileSaverImpl against real temporary folders and checks the path it reports as well as the
// bytes on disk. Saving is asynchronous: save() gives a task, and awaitTask() or failureOf() waits
// for its outcome. The rules checked are that a file already there is left untouched, that a taken
// name gets a number, and that the final name is cleaned and within the byte limit.
class TestFileSaver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A name in "existing" that ends in a slash stands for a folder; the others become files
    // holding "old".
    void names_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("written");
        QTest::newRow("free name") << QStringList{} << "fatura.pdf"
                                   << "fatura.pdf";
        QTest::newRow("first collision") << QStringList{"fatura.pdf"} << "fatura.pdf"
                                         << "fatura (1).pdf";
        QTest::newRow("second collision") << QStringList{"fatura.pdf", "fatura (1).pdf"} << "fatura.pdf"
                                          << "fatura (2).pdf";
        // Cleaning comes before the search for a free name: "a/b:c.txt" becomes "a_b_c.txt", and
        // it is that name which is found taken.
        QTest::newRow("unsafe characters") << QStringList{"a_b_c.txt"} << "a/b:c.txt"
                                           << "a_b_c (1).txt";
        QTest::newRow("no way out of the folder") << QStringList{} << "..\\..\\x.txt"
                                                  << ".._.._x.txt";
        // The number goes before the extension, but a dot in first place starts none, so it goes
        // at the end.
        QTest::newRow("leading dot is no extension") << QStringList{".profile"} << ".profile"
                                                     << ".profile (1)";
        QTest::newRow("no dot") << QStringList{"README"} << "README"
                                << "README (1)";
        QTest::newRow("last dot splits") << QStringList{"x.tar.gz"} << "x.tar.gz"
                                         << "x.tar (1).gz";
        QTest::newRow("percent sign in the name") << QStringList{"rep%1.pdf"} << "rep%1.pdf"
                                                  << "rep%1 (1).pdf";
        QTest::newRow("cleaned like the shown name")
            << QStringList{} << QString::fromUtf8("con.txt\u202E. ") << "_con.txt";
        // The suffix " (1).pdf" takes 8 bytes, so the stem shrinks from 251 letters to 247 to stay
        // at 255. Adding the number without fitting again would give 259.
        QTest::newRow("numbered long name keeps its extension")
            << QStringList{QString(251, 'a') + ".pdf"} << QString(300, 'a') + ".pdf" << QString(247, 'a') + " (1).pdf";
        // A folder takes the name just as a file does.
        QTest::newRow("a folder of that name") << QStringList{"fotos.zip/"} << "fotos.zip"
                                               << "fotos (1).zip";
    }
    void names()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, filename);
        QFETCH(QString, written);
        // Each row gets a folder of its own, so files from one row cannot cause collisions in the
        // next.
        QTemporaryDir dir;
        for (const QString &name : existing) {
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
            else
                put(dir.filePath(name), "old");
        }
        FileSaverImpl saver(dir.path());
        const QString path = awaitTask(saver.save(filename, "new"));
        QCOMPARE(path, dir.path() + QLatin1Char('/') + written);
        QCOMPARE(contentOf(path), QByteArray("new"));
        for (const QString &name : existing) {
            if (!name.endsWith(QLatin1Char('/')))
                QCOMPARE(contentOf(dir.filePath(name)), QByteArray("old")); // never overwritten
        }
    }

    // Both saves start before either is awaited, so they compete for the same name. Which one gets
    // the plain name is left open; the paths must differ and each file must hold its own bytes.
    void savesStartedTogetherKeepBothFiles()
    {
        QTemporaryDir dir;
        FileSaverImpl saver(dir.path());
        auto first = saver.save(QStringLiteral("foto.png"), "one");
        auto second = saver.save(QStringLiteral("foto.png"), "two");
        const QString a = awaitTask(std::move(first));
        const QString b = awaitTask(std::move(second));
        QVERIFY(a != b);
        QCOMPARE(contentOf(a), QByteArray("one"));
        QCOMPARE(contentOf(b), QByteArray("two"));
    }

    void defaultsToTheDownloadsFolder()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        // On Linux, Qt can read the Downloads folder from user-dirs.dirs in this folder. Pointing
        // it at an empty place keeps the real user's setting out of the test.
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // Created after the variables are set, so that its default folder falls inside the
        // temporary home. That home starts empty, so the save also has to create the folder.
        FileSaverImpl saver;
        const QString path = awaitTask(saver.save(QStringLiteral("a.txt"), "x"));
        // Put back before the checks, because a failing check returns at once and would leave the
        // changed values for later tests.
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QVERIFY(downloads.startsWith(home.path()));
        QCOMPARE(path, downloads + QStringLiteral("/a.txt"));
        QCOMPARE(contentOf(path), QByteArray("x"));
    }

    void errorsBecomeFailures()
    {
        QTemporaryDir dir;
        put(dir.filePath(QStringLiteral("plain")), "file");
        // A folder that cannot exist: its parent is a plain file.
        FileSaverImpl saver(dir.filePath(QStringLiteral("plain/sub")));
        // The error reaches the caller as a Failure that is not marked unauthorized and carries no
        // code, since no service answered anything here.
        const auto failure = failureOf(saver.save(QStringLiteral("a.txt"), "x"));
        QVERIFY(failure);
        QVERIFY2(failure->message.startsWith(QStringLiteral("Não foi possível salvar o anexo: ")),
                 qPrintable(failure->message));
        QVERIFY(!failure->unauthorized);
        QCOMPARE(failure->code, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestFileSaver)
#include "tst_file_saver.moc"
