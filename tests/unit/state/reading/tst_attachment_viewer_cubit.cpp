// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/attachment_viewer_cubit.h"

#include "unit/state/reading/fake_mail_repository.h"
#include "support/png_bytes.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drives an AttachmentViewerCubit over a fake mail repository whose answers the test releases one
// by one, and checks which images it fetches, what it shows and which bytes it refuses. open()
// builds the viewer and start() sets off its fetches, which wait in the repository's call log
// until fetchOf() finds one by attachment index and the test succeeds or fails it. An answer
// resumes the viewer at once, so its state can be compared on the next line. The pictures are made
// in memory, and some are bare PNG headers where the declared size is what counts.
const QString folder = QStringLiteral("INBOX");

// Attachment indexes on purpose unlike positions (0, 1, 2): the maps must be keyed by index.
QList<Attachment> threeImages()
{
    QList<Attachment> images;
    const QList<std::pair<int, QString>> parts{
        {2, QStringLiteral("praia.jpg")}, {5, QStringLiteral("bolo.png")}, {9, QStringLiteral("mapa.gif")}};
    for (const auto &[index, name] : parts) {
        Attachment a;
        a.index = index;
        a.filename = name;
        a.contentType = QStringLiteral("image/png");
        images.append(a);
    }
    return images;
}

QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    return pngBytes(image);
}

// The CRC-32 that ends every PNG chunk, computed bit by bit: it starts from all ones and is
// inverted at the end.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        // The cast stops sign extension. The height 5000 is 0x1388, and where char is signed its
        // byte 0x88 would widen to 0xFFFFFF88 and spoil the upper 24 bits.
        crc ^= static_cast<quint8>(byte);
        // `0u - (crc & 1u)` is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    // Highest byte first, as PNG stores its numbers: 8000 becomes 00 00 1F 40.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

// A decompression bomb: a few dozen bytes whose valid header declares width × height pixels.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    // The chunk type is part of this array because the checksum covers type and data, while the
    // length field counts the data alone.
    QByteArray header("IHDR");
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    // The explicit length is needed: without it the append would stop at the first zero byte,
    // after two of the five.
    header.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n");
    // 13 is 4 bytes of width, 4 of height and the 5 above; the 4 bytes of "IHDR" are not counted.
    appendBigEndian(png, 13);
    png.append(header);
    appendBigEndian(png, crc32(header));
    // An empty data chunk: the reader looks for it before it tells the size.
    appendBigEndian(png, 0);
    png.append("IDAT");
    appendBigEndian(png, crc32("IDAT"));
    return png;
}

// Each picture has its own size, so the byte arrays differ and a comparison tells which image
// landed under an index.
const QByteArray kPraia = pngOf(QSize(3, 2));
const QByteArray kBolo = pngOf(QSize(2, 2));
const QByteArray kMapa = pngOf(QSize(1, 4));

// The fake logs an attachment call as {folder, uid, index}, so the last argument is the index.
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

    // Takes the first `count` images. A second call in one test replaces the viewer but keeps the
    // repository, so its call counts run on.
    void open(int position, int count = 3)
    {
        viewer = std::make_unique<AttachmentViewerCubit>(repo, folder, threeImages().mid(0, count), position, 42);
    }
    // Returns the oldest call for the index, answered or not. After a retry that is still the
    // failed one, so the retry test uses last() instead.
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
        // Waiting fetches are failed first, since a suspended caller would keep its repository
        // alive.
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
        // A lone image has nothing ahead to fetch, and its title carries no counter.
        QTest::newRow("single image") << 1 << 0 << QStringList{"2"} << "praia.jpg";
        // The fetches are attachment indexes: position 0 is index 2 and the next one is index 5.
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
        // next() adds only index 9, the new image ahead; index 5 is still under way and is not
        // asked for again.
        QCOMPARE(fetched(), (QStringList{"2", "5", "9"}));
        fetchOf(5)->succeed(kBolo);
        QVERIFY(!viewer->isFetching(5));
        QVERIFY(viewer->currentReady());
        QCOMPARE(viewer->currentBytes(), kBolo);
        QCOMPARE(viewer->state().bytes, (QMap<int, QByteArray>{{5, kBolo}}));

        // Answers in any order land under their own index.
        fetchOf(9)->fail(QStringLiteral("Erro 500"));
        fetchOf(2)->succeed(kPraia);
        QCOMPARE(viewer->state().bytes, (QMap<int, QByteArray>{{2, kPraia}, {5, kBolo}}));
        QCOMPARE(viewer->state().errors, (QMap<int, QString>{{9, QStringLiteral("Erro 500")}}));

        // Back and forth over images already fetched, or failed, asks for nothing.
        viewer->previous();
        viewer->next();
        viewer->next();
        QCOMPARE(viewer->currentError(), QStringLiteral("Erro 500"));
        // Still the three calls from before: a failed image counts as settled until retry() is
        // called.
        QCOMPARE(repo->count(QStringLiteral("attachment")), 3);
    }

    void theEdgesDoNothing()
    {
        open(0, 1);
        viewer->start();
        fetchOf(2)->succeed(kPraia);
        // Created after the answer, so it counts only changes caused by the two moves.
        QSignalSpy changes(viewer.get(), &AttachmentViewerCubit::stateChanged);
        viewer->next();
        viewer->previous();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(repo->count(QStringLiteral("attachment")), 1);

        open(2);
        viewer->start();
        viewer->next();
        QCOMPARE(viewer->state().current, 2);
        // One call from the first viewer plus one from this one, which starts at the last image
        // and has nothing to fetch ahead.
        QCOMPARE(repo->count(QStringLiteral("attachment")), 2);
        for (const auto &call : repo->pending())
            call->succeed(kMapa);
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
        repo->last(QStringLiteral("attachment"))->succeed(kMapa);
        QCOMPARE(viewer->currentBytes(), kMapa);
        QVERIFY(viewer->state().errors.isEmpty());
    }

    void theBytesDecideWhatIsShown_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("notImage");
        QTest::addColumn<QString>("error");
        QTest::newRow("a real picture") << kPraia << true << false << "";
        // 8000 × 5000 is exactly 40,000,000 pixels and is accepted; 8001 × 5000 is 40,005,000 and
        // is refused.
        QTest::newRow("at the pixel limit") << pngDeclaring(8000, 5000) << true << false << "";
        QTest::newRow("decompression bomb")
            << pngDeclaring(100000, 100000) << false << false << "Não foi possível abrir a imagem.";
        QTest::newRow("just past the limit")
            << pngDeclaring(8001, 5000) << false << false << "Não foi possível abrir a imagem.";
        QTest::newRow("no pixels") << pngDeclaring(0, 10) << false << false << "Não foi possível abrir a imagem.";
        // The length is given because the data holds zero bytes. Bytes that are no picture set
        // `notImage` and leave the error empty, whereas a PNG with a refused size gives the error
        // text.
        QTest::newRow("a program named like a picture") << QByteArray("MZ\x90\0\x03\0\0\0", 8) << false << true << "";
        QTest::newRow("a web page named like a picture") << QByteArray("<html><script>") << false << true << "";
    }
    void theBytesDecideWhatIsShown()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ready);
        QFETCH(bool, notImage);
        QFETCH(QString, error);
        open(0, 1); // "praia.jpg", declared image/png
        viewer->start();
        fetchOf(2)->succeed(bytes);
        QCOMPARE(viewer->currentReady(), ready);
        QCOMPARE(viewer->currentNotImage(), notImage);
        QCOMPARE(viewer->currentError(), error);
        QCOMPARE(viewer->currentBytes().isEmpty(), !ready);
        // Nothing the viewer refused is fetched again by moving around.
        viewer->next();
        viewer->previous();
        QCOMPARE(repo->count(QStringLiteral("attachment")), 1);
    }

    void titlesTakeNamesLiterally()
    {
        QList<Attachment> images = threeImages();
        // Names that look like QString::arg() place markers: filling a title in chained steps
        // would replace the %1 inside the name.
        images[0].filename = QStringLiteral("rep%1.png");
        images[1].filename = QStringLiteral("%2%3.png");
        viewer = std::make_unique<AttachmentViewerCubit>(repo, folder, images, 0, 42);
        QCOMPARE(viewer->title(), QStringLiteral("rep%1.png  (1 de 3)"));
        viewer->next();
        QCOMPARE(viewer->title(), QStringLiteral("%2%3.png  (2 de 3)"));
    }

    void answersAfterCloseAreDropped()
    {
        open(0);
        viewer->start();
        // The two fetches stay pending in the fake after this, so their answers below arrive at a
        // closed viewer.
        viewer->close();
        QSignalSpy changes(viewer.get(), &AttachmentViewerCubit::stateChanged);
        fetchOf(2)->succeed(kPraia);
        fetchOf(5)->fail(QStringLiteral("Erro 500"));
        QCOMPARE(changes.count(), 0);
        QVERIFY(viewer->state().bytes.isEmpty() && viewer->state().errors.isEmpty());
        QVERIFY(!viewer->isFetching(2) && !viewer->isFetching(5));
        viewer->next();
        // On an open viewer this move would have fetched index 9 as a third call.
        QCOMPARE(repo->count(QStringLiteral("attachment")), 2);

        // Destroyed while fetching: the late answer must not touch it.
        open(1);
        viewer->start();
        viewer.reset();
        // Indexes 5 and 9 are pending here, and their coroutines resume after the viewer is gone.
        for (const auto &call : repo->pending())
            call->succeed(kMapa);
    }
};

QTEST_GUILESS_MAIN(TestAttachmentViewerCubit)
#include "tst_attachment_viewer_cubit.moc"
