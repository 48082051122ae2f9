// SPDX-License-Identifier: GPL-3.0-or-later
// One save of a kept draft: a 5,000-line body alone, and the same body beside a 25 MB attachment
// already on disk (only the small JSON file is written again).
#include "features/compose/data/repositories/file_draft_store.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Times repeated saves of one long draft through FileDraftStore, with and without a large
// attachment. Both tests build the same body and change one character before each timed save, so
// consecutive saves never carry the same text. Each works in its own temporary folder, declared
// before the store so that it outlives it.
StoredDraft longDraft()
{
    StoredDraft s;
    s.id = QStringLiteral("bench-1");
    s.account = QStringLiteral("ana.souza@kestrim.com.br");
    s.mailbox = s.account;
    s.savedAt = QDateTime::currentDateTimeUtc();
    s.draft.to = {{QStringLiteral("João"), QStringLiteral("joao@exemplo.com.br")}};
    s.draft.subject = QStringLiteral("Relatório");
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines.append(QStringLiteral("Linha %1 do corpo, com texto bastante para ocupar a largura da janela.").arg(i));
    s.draft.text = lines.join(QLatin1Char('\n'));
    s.cursor = int(s.draft.text.size() / 2);
    return s;
}

} // namespace

class BenchDrafts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qInfo("body: %lld characters in 5,000 lines", qlonglong(longDraft().draft.text.size())); }

    void saveALongBody()
    {
        QTemporaryDir root;
        FileDraftStore store(root.path());
        StoredDraft s = longDraft();
        // Character 10 of "Linha 0 do corpo" is the space after "do": the first pass makes it 'a',
        // the next 'b', then 'a' again. The length stays the same.
        QBENCHMARK
        {
            s.draft.text[10] = s.draft.text[10] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
            QVERIFY(store.save(s));
        }
    }

    void saveALongBodyBesideALargeAttachment()
    {
        QTemporaryDir root;
        FileDraftStore store(root.path());
        StoredDraft s = longDraft();
        s.draft.attachments = {
            {QStringLiteral("planta.pdf"), QStringLiteral("application/pdf"), QByteArray(25 * 1024 * 1024, 'p')}};
        // This first save, which has to store the attachment, stays outside the timing; the timed
        // ones change only the text.
        QVERIFY(store.save(s));
        QBENCHMARK
        {
            s.draft.text[10] = s.draft.text[10] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
            QVERIFY(store.save(s));
        }
    }
};

QTEST_GUILESS_MAIN(BenchDrafts)
#include "bench_drafts.moc"
