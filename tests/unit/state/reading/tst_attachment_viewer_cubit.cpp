// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/attachment_viewer_cubit.h"

#include "unit/state/reading/fake_mail_repository.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString folder = QStringLiteral("INBOX");

// Attachment indexes on purpose unlike positions (0, 1, 2): the maps must be keyed by index.
QList<Attachment> threeImages()
{
    QList<Attachment> images;
    const QList<std::pair<int, QString>> parts{{2, QStringLiteral("praia.jpg")}, {5, QStringLiteral("bolo.png")}, {9, QStringLiteral("mapa.gif")}};
    for (const auto &[index, name] : parts) {
        Attachment a;
        a.index = index;
        a.filename = name;
        a.contentType = QStringLiteral("image/png");
        images.append(a);
    }
    return images;
}

QStringList indexesOf(const QList<std::shared_ptr<FakeCall>> &calls)
{
    QStringList indexes;
    for (const auto &call : calls)
        indexes.append(call->args.last());
    return indexes;
}

} // namespace

class TestAttachmentViewerCubit : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeMailRepository> repo;
    std::unique_ptr<AttachmentViewerCubit> viewer;

    void open(int position, int count = 3)
    {
        viewer = std::make_unique<AttachmentViewerCubit>(repo, folder, threeImages().mid(0, count), position, 42);
    }
    std::shared_ptr<FakeCall> fetchOf(int index) const
    {
        for (const auto &call : repo->calls(QStringLiteral("attachment"))) {
            if (call->args.last() == QString::number(index))
                return call;
        }
        return nullptr;
    }
    QStringList fetched() const { return indexesOf(repo->calls(QStringLiteral("attachment"))); }

private Q_SLOTS:
    void init() { repo = std::make_shared<FakeMailRepository>(); }
    void cleanup()
    {
        repo->failPending();
        viewer.reset();
        repo.reset();
    }

    void startFetchesTheShownImageAndTheNext_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("fetches");
        QTest::addColumn<QString>("title");
        QTest::newRow("single image") << 1 << 0 << QStringList{"2"} << "praia.jpg";
        QTest::newRow("first of three") << 3 << 0 << QStringList{"2", "5"} << "praia.jpg  (1 de 3)";
        QTest::newRow("second of three") << 3 << 1 << QStringList{"5", "9"} << "bolo.png  (2 de 3)";
        QTest::newRow("last of three") << 3 << 2 << QStringList{"9"} << "mapa.gif  (3 de 3)";
    }

    void startFetchesTheShownImageAndTheNext()
    {
        QFETCH(int, count);
        QFETCH(int, position);
        QFETCH(QStringList, fetches);
        QFETCH(QString, title);
        open(position, count);
        viewer->start();
        QCOMPARE(fetched(), fetches);
        QCOMPARE(repo->last(QStringLiteral("attachment"))->args.mid(0, 2), (QStringList{folder, QStringLiteral("42")}));
        QCOMPARE(viewer->title(), title);
        QCOMPARE(viewer->hasPrevious(), position > 0);
        QCOMPARE(viewer->hasNext(), position + 1 < count);
        QVERIFY(!viewer->currentReady());
    }

    void movingOnNeverFetchesOneImageTwiceAtOnce()
    {
        open(0);
        viewer->start();
        QVERIFY(viewer->isFetching(5));
        // The ahead-fetch of "bolo" is still running when it becomes the shown image.
        viewer->next();
        QCOMPARE(viewer->state().current, 1);
        QCOMPARE(fetched(), (QStringList{"2", "5", "9"}));
        fetchOf(5)->succeed(QByteArray("bolo"));
        QVERIFY(!viewer->isFetching(5));
        QVERIFY(viewer->currentReady());
        QCOMPARE(viewer->currentBytes(), QByteArray("bolo"));
        QCOMPARE(viewer->state().bytes, (QMap<int, QByteArray>{{5, "bolo"}}));

        // Answers in any order land under their own index.
        fetchOf(9)->fail(QStringLiteral("Erro 500"));
        fetchOf(2)->succeed(QByteArray("praia"));
        QCOMPARE(viewer->state().bytes, (QMap<int, QByteArray>{{2, "praia"}, {5, "bolo"}}));
        QCOMPARE(viewer->state().errors, (QMap<int, QString>{{9, QStringLiteral("Erro 500")}}));

        // Back and forth over images already fetched, or failed, asks for nothing.
        viewer->previous();
        viewer->next();
        viewer->next();
        QCOMPARE(viewer->currentError(), QStringLiteral("Erro 500"));
        QCOMPARE(repo->count(QStringLiteral("attachment")), 3);
    }

    void theEdgesDoNothing()
    {
        open(0, 1);
        viewer->start();
        fetchOf(2)->succeed(QByteArray("praia"));
        QSignalSpy changes(viewer.get(), &AttachmentViewerCubit::stateChanged);
        viewer->next();
        viewer->previous();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(repo->count(QStringLiteral("attachment")), 1);

        open(2);
        viewer->start();
        viewer->next();
        QCOMPARE(viewer->state().current, 2);
        QCOMPARE(repo->count(QStringLiteral("attachment")), 2);
        for (const auto &call : repo->pending())
            call->succeed(QByteArray("x"));
    }

    void retryForgetsTheErrorAndFetchesAgain()
    {
        open(2);
        viewer->start();
        fetchOf(9)->fail(QStringLiteral("Sem conexão com o servidor."));
        QCOMPARE(viewer->currentError(), QStringLiteral("Sem conexão com o servidor."));

        viewer->retry();
        // The progress indicator shows again while it runs.
        QVERIFY(viewer->currentError().isEmpty());
        QVERIFY(!viewer->currentReady());
        QCOMPARE(repo->count(QStringLiteral("attachment")), 2);
        // A second press while the first retry runs starts no second fetch.
        viewer->retry();
        QCOMPARE(repo->count(QStringLiteral("attachment")), 2);
        repo->last(QStringLiteral("attachment"))->succeed(QByteArray("mapa"));
        QCOMPARE(viewer->currentBytes(), QByteArray("mapa"));
        QVERIFY(viewer->state().errors.isEmpty());
    }

    void answersAfterCloseAreDropped()
    {
        open(0);
        viewer->start();
        viewer->close();
        QSignalSpy changes(viewer.get(), &AttachmentViewerCubit::stateChanged);
        fetchOf(2)->succeed(QByteArray("praia"));
        fetchOf(5)->fail(QStringLiteral("Erro 500"));
        QCOMPARE(changes.count(), 0);
        QVERIFY(viewer->state().bytes.isEmpty() && viewer->state().errors.isEmpty());
        QVERIFY(!viewer->isFetching(2) && !viewer->isFetching(5));
        viewer->next();
        QCOMPARE(repo->count(QStringLiteral("attachment")), 2);

        // Destroyed while fetching: the late answer must not touch it.
        open(1);
        viewer->start();
        viewer.reset();
        for (const auto &call : repo->pending())
            call->succeed(QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(TestAttachmentViewerCubit)
#include "tst_attachment_viewer_cubit.moc"
