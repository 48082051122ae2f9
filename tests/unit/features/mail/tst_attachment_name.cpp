// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/domain/entities/attachment.h"
#include "features/mail/domain/entities/attachment_name.h"

#include <QTest>

// Checks the rules for attachment names and contents: turning a received name into a usable file
// name, keeping it within a byte limit, shortening it for display, and telling programs and images
// from other files. Qt Test runs a slot ending in _data first, then calls the matching slot once
// for each row, where QFETCH reads that row's columns. The class holds no state, so no slot
// depends on another having run. Cleaning belongs before the program check, because that check
// goes by the last extension of the name it is given.
class TestAttachmentName : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleaning_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plain") << "fatura.pdf"
                               << "fatura.pdf";
        QTest::newRow("accents and spaces inside") << "relatório de março.pdf"
                                                   << "relatório de março.pdf";
        // QString::arg would take %1 as a place marker, so a name holding it must pass through as
        // plain text.
        QTest::newRow("percent sign kept") << "rep%1.pdf"
                                           << "rep%1.pdf";
        // After U+202E the text is drawn right to left, so "fdp.exe" would be read as "exe.pdf".
        // Removing the mark leaves the letters in their stored order and shows the real extension.
        QTest::newRow("right-to-left override hides .exe")
            << QString::fromUtf8("fatura\u202Efdp.exe") << "faturafdp.exe";
        QTest::newRow("every bidi and zero-width mark") << QString::fromUtf8(
            "a\u202Ab\u202Bc\u202Cd\u202De\u2066f\u2067g\u2068h\u2069i\u200Ej\u200Fk\u061Cl\u200Bm\u200Cn\u200Do\uFEFFp.txt")
                                                        << "abcdefghijklmnop.txt";
        // The literal is split after \x7F because a hex escape takes as many hex digits as follow,
        // and the "d" would become part of it.
        QTest::newRow("C0, DEL and C1 controls") << QString::fromUtf8("a\tb\nc\x7F"
                                                                      "d\u0085e\u009Bf.txt")
                                                 << "abcdef.txt";
        // U+E0041 takes two UTF-16 units in a QString, so a check made on single QChars would not
        // recognise it. The emoji in the next row also takes two units and must stay whole.
        QTest::newRow("tag characters outside the BMP") << QString::fromUtf8("a\U000E0041b.txt") << "ab.txt";
        QTest::newRow("emoji kept") << QString::fromUtf8("foto \U0001F600.png")
                                    << QString::fromUtf8("foto \U0001F600.png");
        QTest::newRow("separators and invalid characters") << "a/b\\c:d*e?f\"g<h>i|j.txt"
                                                           << "a_b_c_d_e_f_g_h_i_j.txt";
        // Only the separators are replaced. Without them the dots are ordinary characters in one
        // long name and no longer lead to a parent folder.
        QTest::newRow("no way up") << "../../etc/passwd"
                                   << ".._.._etc_passwd";
        // Dots and spaces alternate at the end, so trimming has to go on until neither is left;
        // taking off one kind once would still leave "nota.exe. .".
        QTest::newRow("trailing dots and spaces hide the extension") << "nota.exe. . ."
                                                                     << "nota.exe";
        QTest::newRow("surrounding whitespace") << "  \u00A0nota.txt \t"
                                                << "nota.txt";
        QTest::newRow("only dots") << "..."
                                   << "anexo";
        // Once the marks and the line break are gone nothing remains, so the fallback name has to
        // be chosen after the removals.
        QTest::newRow("only invisible characters") << QString::fromUtf8("\u202E\u200B\n") << "anexo";
        QTest::newRow("empty") << ""
                               << "anexo";
        QTest::newRow("device name") << "CON"
                                     << "_CON";
        QTest::newRow("device name with an extension") << "con.txt"
                                                       << "_con.txt";
        QTest::newRow("device name with two extensions") << "Lpt9.tar.gz"
                                                         << "_Lpt9.tar.gz";
        // The device check ignores spaces before the first dot: "nul " counts as "nul". The space
        // itself stays in the result.
        QTest::newRow("device name before spaces") << "nul .txt"
                                                   << "_nul .txt";
        // Windows also reserves COM and LPT followed by a superscript 1, 2 or 3, so matching ASCII
        // digits alone is not enough.
        QTest::newRow("device name with a superscript digit")
            << QString::fromUtf8("COM\u00B9.log") << QString::fromUtf8("_COM\u00B9.log");
        QTest::newRow("device only as a prefix") << "console.txt"
                                                 << "console.txt";
        QTest::newRow("port zero is no device") << "com0.txt"
                                                << "com0.txt";
        // The cut drops the "x" and trimming then drops the spaces, which leaves a bare "con". The
        // device check therefore has to see the name after both steps.
        QTest::newRow("device name left by a cut") << "con" + QString(300, QLatin1Char(' ')) + "x"
                                                   << "_con";
        // 251 letters and the 4 bytes of ".pdf" make 255 bytes.
        QTest::newRow("long name keeps its extension")
            << QString(300, QLatin1Char('a')) + ".pdf" << QString(251, QLatin1Char('a')) + ".pdf";
        // 2-byte characters: 125 fit before ".pdf" (126 would make 256 bytes).
        QTest::newRow("long name cut between characters")
            << QString(200, QChar(0x00E9)) + ".pdf" << QString(125, QChar(0x00E9)) + ".pdf";
        // An extension longer than the limit cannot be kept whole, so the end of the name is cut
        // instead: 2 + 253 = 255 bytes.
        QTest::newRow("an overlong extension is cut as part of the name")
            << "a." + QString(300, QLatin1Char('b')) << "a." + QString(253, QLatin1Char('b'));
        // The first 255 bytes are 254 letters and a space, and the space is then trimmed. The 40
        // letters after the dot are not kept as an extension, or the stem would have been cut to
        // make room for them.
        QTest::newRow("a cut never ends in a space")
            << QString(254, QLatin1Char('a')) + " ." + QString(40, QLatin1Char('x')) << QString(254, QLatin1Char('a'));
    }
    void cleaning()
    {
        QFETCH(QString, name);
        QFETCH(QString, clean);
        const QString once = cleanAttachmentName(name);
        QCOMPARE(once, clean);
        // The limit counts UTF-8 bytes, so QString::size(), which counts UTF-16 units, would let
        // accented names grow too long.
        QVERIFY(once.toUtf8().size() <= kMaxAttachmentNameBytes);
        // Cleaning a clean name must change nothing, so a name can pass through more than once:
        // "_con.txt" must not gain a second underscore.
        QCOMPARE(cleanAttachmentName(once), once);
    }

    // Only the stem gives way to the limit; the tail, here a number and an extension, is kept
    // whole.
    void fittingKeepsTheTail()
    {
        const QString tail = QStringLiteral(" (12).pdf");
        const QString fitted = fitAttachmentName(QString(300, QChar(0x4E2D)), tail); // 3 bytes each
        QVERIFY(fitted.endsWith(tail));
        // The tail takes 9 bytes, which leaves 246 of 255 for the stem: 82 characters of 3 bytes.
        QCOMPARE(fitted.toUtf8().size(), 9 + 82 * 3);
        QCOMPARE(fitAttachmentName(QStringLiteral("a"), tail), QStringLiteral("a (12).pdf"));
    }

    void shortenedForChips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short enough") << "fatura.pdf"
                                      << "fatura.pdf";
        // The result has 24 characters: 15 from the start, the ellipsis, and 8 from the end, which
        // are the extension and the 4 characters before it.
        QTest::newRow("the extension stays")
            << "relatorio_anual_consolidado_2024.exe" << QString::fromUtf8("relatorio_anual…2024.exe");
        // With no extension to keep, 4 characters stay at the end and the start gets the other 19:
        // 19 + 1 + 4 = 24.
        QTest::newRow("no extension") << QString(40, QLatin1Char('a'))
                                      << QString(19, QLatin1Char('a')) + QChar(0x2026) + QString(4, QLatin1Char('a'));
    }
    void shortenedForChips()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(shortenedAttachmentName(name, 24), shown);
    }

    void runningPrograms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DesktopSystem>("system");
        QTest::addColumn<bool>("runs");
        QTest::newRow("exe") << "setup.exe" << DesktopSystem::windows << true;
        QTest::newRow("case does not matter") << "Setup.EXE" << DesktopSystem::windows << true;
        QTest::newRow("script") << "a.ps1" << DesktopSystem::windows << true;
        QTest::newRow("shortcut") << "banco.lnk" << DesktopSystem::windows << true;
        QTest::newRow("installer") << "a.msi" << DesktopSystem::windows << true;
        QTest::newRow("macro document") << "planilha.xlsm" << DesktopSystem::windows << true;
        QTest::newRow("java everywhere") << "a.jar" << DesktopSystem::freedesktop << true;
        QTest::newRow("only the last extension counts") << "fatura.pdf.exe" << DesktopSystem::windows << true;
        QTest::newRow("document") << "fatura.pdf" << DesktopSystem::windows << false;
        QTest::newRow("exe earlier in the name") << "setup.exe.txt" << DesktopSystem::windows << false;
        // The whole name is "exe" with no dot, so it has no extension to judge.
        QTest::newRow("no extension") << "exe" << DesktopSystem::windows << false;
        QTest::newRow("plain document") << "texto.docx" << DesktopSystem::windows << false;
        // The answer depends on the system: the same name is expected to give false for Windows
        // further down.
        QTest::newRow("shell script on Linux") << "instalar.sh" << DesktopSystem::freedesktop << true;
        QTest::newRow("desktop entry on Linux") << "a.Desktop" << DesktopSystem::freedesktop << true;
        QTest::newRow("AppImage on Linux") << "a.AppImage" << DesktopSystem::freedesktop << true;
        QTest::newRow("package on Linux") << "a.deb" << DesktopSystem::freedesktop << true;
        QTest::newRow("shell script on Windows") << "instalar.sh" << DesktopSystem::windows << false;
        QTest::newRow("application on macOS") << "a.app" << DesktopSystem::macos << true;
    }
    void runningPrograms()
    {
        QFETCH(QString, name);
        QFETCH(DesktopSystem, system);
        QFETCH(bool, runs);
        QCOMPARE(mayRunPrograms(name, system), runs);
    }

    void runningProgramsIsJudgedOnTheCleanedName()
    {
        // Shown as "fatura.exe" followed by reversed text, or with a trailing dot Windows drops.
        QVERIFY(mayRunPrograms(cleanAttachmentName(QStringLiteral("nota.exe.")), DesktopSystem::windows));
        // The space is last only once the zero-width mark after it is gone, so marks have to be
        // removed before the end is trimmed.
        QVERIFY(mayRunPrograms(cleanAttachmentName(QStringLiteral("nota.exe \u200B")), DesktopSystem::windows));
    }

    void imageFormats_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n....") << "png";
        QTest::newRow("jpeg") << QByteArray("\xff\xd8\xff\xe0..") << "jpeg";
        QTest::newRow("gif") << QByteArray("GIF89a..") << "gif";
        // The length is given because the bytes include zeros; without it QByteArray would stop at
        // the first one.
        QTest::newRow("webp") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << "webp";
        QTest::newRow("bmp") << QByteArray("BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0\0", 18) << "bmp";
        // The two letters "BM" are not enough to make a bitmap, since ordinary text can begin with
        // them.
        QTest::newRow("text starting with BM") << QByteArray("BMW nova, valor a combinar") << "";
        // RIFF is a container shared by several formats, so the four letters at offset 8 decide:
        // WEBP is an image, WAVE is not.
        QTest::newRow("wave audio in RIFF") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << "";
        QTest::newRow("windows program") << QByteArray("MZ\x90\0\x03\0\0\0", 8) << "";
        QTest::newRow("svg (can hold scripts)") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void imageFormats()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, format);
        QCOMPARE(imageFormatOf(bytes).value_or(QString()), format);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAttachmentName)
#include "tst_attachment_name.moc"
