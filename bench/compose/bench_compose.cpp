// SPDX-License-Identifier: GPL-3.0-or-later
// HTML to text of a 200 KB newsletter, and the forward draft of a message that carries it.
// The corpus folder comes from KESTRIM_EMAIL_CORPUS (environment, else the build setting).
#include "features/compose/domain/usecases/body_text.h"
#include "features/compose/domain/usecases/prepare_draft.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Times HTML-to-text conversion and the building of forward and reply-all drafts, all on one large
// newsletter. The HTML is put together once before the first test and stored in a shared message
// that the tests only read. Each test runs its call under QBENCHMARK, checks the last result, then
// passes the same call to report for a second, separately timed series. Without a newsletter in
// the corpus the whole class is skipped.
constexpr qsizetype kNewsletterBytes = 200 * 1024;

QString corpusFolder()
{
    // A variable that is set but empty counts as unset and falls back to the build setting.
    const QString fromEnv = qEnvironmentVariable("KESTRIM_EMAIL_CORPUS");
    return fromEnv.isEmpty() ? QStringLiteral(KESTRIM_EMAIL_CORPUS) : fromEnv;
}

QString readFile(const QString &path)
{
    // A file that can't be opened gives the same empty string as an empty file; newsletter() then
    // gives up on its main file and passes over the others.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// One newsletter with its stylesheet, then the bodies of the other mails until it reaches the size:
// a long mail of tables, inline styles and one large style element.
QString newsletter()
{
    const QDir dir(corpusFolder());
    const QString head = readFile(dir.filePath(QStringLiteral("foundation-newsletter.html")));
    if (head.isEmpty())
        return QString();
    // The tail from the last closing tag is cut off here and put back after the loop, so the added
    // bodies land inside the body element.
    const qsizetype close = head.lastIndexOf(QLatin1String("</body>"));
    QString out = head.left(close);
    // Dot must match line breaks, or a body spanning several lines would not match. The greedy
    // group runs to the last closing tag.
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    QStringList bodies;
    // Sorted by name, so the same corpus gives the same newsletter on each run.
    for (const QString &name : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        if (name == QLatin1String("foundation-newsletter.html"))
            continue;
        const QRegularExpressionMatch match = body.match(readFile(dir.filePath(name)));
        if (match.hasMatch())
            bodies.append(match.captured(1));
    }
    // Bodies are reused in turn: with three of them, i = 3 takes the first again. The size is
    // counted in UTF-8 bytes, and whole bodies are added, so the result can end past 204,800
    // bytes. With no other body to add, the newsletter keeps its own length.
    for (qsizetype i = 0; !bodies.isEmpty() && out.toUtf8().size() < kNewsletterBytes; ++i)
        out += bodies.at(i % bodies.size());
    out += head.mid(close);
    return out;
}

// Best and median of 50 runs: the machine is shared, so the mean of QBENCHMARK alone is noisy.
template<class F>
void report(const char *what, F &&run)
{
    static QSet<QByteArray> reported; // QBENCHMARK runs a test function more than once
    if (reported.contains(what))
        return;
    reported.insert(what);
    std::vector<qint64> ns;
    QElapsedTimer timer;
    for (int i = 0; i < 50; ++i) {
        timer.start();
        run();
        ns.push_back(timer.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    // With 50 sorted runs the median is element 25, the upper of the two middle ones.
    qInfo("%s: best %.2f ms, median %.2f ms", what, double(ns.front()) / 1e6, double(ns[ns.size() / 2]) / 1e6);
}

} // namespace

class BenchCompose : public QObject
{
    Q_OBJECT

    QString m_html;
    Message m_message;

private Q_SLOTS:
    void initTestCase()
    {
        m_html = newsletter();
        if (m_html.isEmpty())
            QSKIP("no e-mail corpus; set KESTRIM_EMAIL_CORPUS");
        m_message.uid = 7;
        m_message.folder = QStringLiteral("INBOX");
        m_message.subject = QStringLiteral("Novidades de março");
        m_message.from = {{QStringLiteral("Loja Aurora"), QStringLiteral("news@lojaaurora.com.br")}};
        m_message.to = {{QStringLiteral("Ana Souza"), QStringLiteral("ana@kestrim.com.br")}};
        m_message.date = QDateTime(QDate(2024, 3, 7), QTime(14, 30));
        m_message.html = m_html;
        qInfo("newsletter: %lld bytes of HTML", static_cast<long long>(m_html.toUtf8().size()));
    }

    void htmlToText()
    {
        QString text;
        // The leading :: is needed: inside this class the plain name finds the test function,
        // which hides the free function.
        QBENCHMARK
        {
            text = ::htmlToText(m_html);
        }
        QVERIFY(!text.isEmpty() && !text.contains(QLatin1Char('<')));
        report("htmlToText", [&] { text = ::htmlToText(m_html); });
    }

    void prepareForward()
    {
        Draft draft;
        QBENCHMARK
        {
            draft = prepareDraft(ComposeMode::forward, m_message, QStringLiteral("ana@kestrim.com.br"));
        }
        // The header must come straight after two line breaks at the very start, so a draft with
        // anything before it fails.
        QVERIFY(draft.text.startsWith(QLatin1String("\n\n---------- Mensagem encaminhada ----------")));
        report("prepareDraft(forward)",
               [&] { draft = prepareDraft(ComposeMode::forward, m_message, QStringLiteral("ana@kestrim.com.br")); });
    }

    void prepareReply()
    {
        Draft draft;
        QBENCHMARK
        {
            draft = prepareDraft(ComposeMode::replyAll, m_message, QStringLiteral("ana@kestrim.com.br"));
        }
        // Looks for a quote mark after a line break, so a quoted line has to follow some earlier
        // line.
        QVERIFY(draft.text.contains(QLatin1String("\n> ")));
        report("prepareDraft(replyAll)",
               [&] { draft = prepareDraft(ComposeMode::replyAll, m_message, QStringLiteral("ana@kestrim.com.br")); });
    }
};

QTEST_GUILESS_MAIN(BenchCompose)
#include "bench_compose.moc"
