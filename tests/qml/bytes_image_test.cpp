// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/bytes_image.h"
#include "support/png_bytes.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

namespace {

// Feeds BytesImage with PNGs made in memory and checks its status, natural size and painting.
// Setting non-empty bytes puts the item in "loading" until the decoded answer comes back, so tests
// call settled() before they read a result. Clearing the bytes takes effect at once and needs no
// wait. The size limit and the fitting arithmetic are also tested directly through the static
// decode and fittedRect.
QByteArray pngOf(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return pngBytes(image);
}

// Decoding runs on a worker; its answer arrives through the event loop.
bool settled(const BytesImage &item)
{
    // qWaitFor processes events while it waits, which is what lets the answer in. It gives false
    // when its default timeout runs out, so a decode that never ends fails the test. An empty,
    // ready or failed item counts as settled at once.
    return QTest::qWaitFor([&item] { return item.status() != QStringLiteral("loading"); });
}

} // namespace

class BytesImageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesAndReportsNaturalSize();
    void garbageIsAnError();
    void emptyBytesClearTheImage();
    void declaredSizeOverTheLimitIsNotDecoded();
    void aLateAnswerForReplacedBytesIsDropped();
    void paintsFittedAndCentred();
    void fittedRect_data();
    void fittedRect();
};

void BytesImageTest::decodesAndReportsNaturalSize()
{
    BytesImage item;
    QCOMPARE(item.status(), QStringLiteral("empty"));
    // Connected before the first setBytes, so the change to "loading" is counted too.
    QSignalSpy status(&item, &BytesImage::statusChanged);
    item.setBytes(pngOf(QSize(3, 2), Qt::red));
    QCOMPARE(item.status(), QStringLiteral("loading"));
    QVERIFY(settled(item));
    QCOMPARE(item.status(), QStringLiteral("ready"));
    QCOMPARE(item.sourceSize(), QSize(3, 2));
    // The implicit size follows the image at one unit per pixel.
    QCOMPARE(item.implicitWidth(), 3.0);
    QCOMPARE(item.implicitHeight(), 2.0);
    QCOMPARE(status.count(), 2); // loading, then ready

    // Another image of another size tells its new size.
    item.setBytes(pngOf(QSize(5, 4), Qt::blue));
    QVERIFY(settled(item));
    QCOMPARE(item.sourceSize(), QSize(5, 4));
    // A replacement goes through "loading" and "ready" again, which adds two changes to the first
    // two.
    QCOMPARE(status.count(), 4);
}

void BytesImageTest::garbageIsAnError()
{
    BytesImage item;
    // A good image comes first, so the zero sizes below prove that a failed decode clears the old
    // 3×2 size.
    item.setBytes(pngOf(QSize(3, 2), Qt::red));
    QVERIFY(settled(item));
    item.setBytes(QByteArrayLiteral("this is not an image at all"));
    QVERIFY(settled(item));
    QCOMPARE(item.status(), QStringLiteral("error"));
    QCOMPARE(item.sourceSize(), QSize(0, 0));
    QCOMPARE(item.implicitWidth(), 0.0);

    // A cut-off PNG is no image either.
    const QByteArray png = pngOf(QSize(40, 40), Qt::green);
    item.setBytes(png.left(png.size() / 2));
    QVERIFY(settled(item));
    QCOMPARE(item.status(), QStringLiteral("error"));
}

void BytesImageTest::declaredSizeOverTheLimitIsNotDecoded()
{
    // The limit is inclusive and counts width times height: 10×10 is 100 pixels, accepted at 100
    // and refused at 99.
    const QByteArray png = pngOf(QSize(10, 10), Qt::red);
    QCOMPARE(BytesImage::decode(png, 100).size(), QSize(10, 10));
    QVERIFY(BytesImage::decode(png, 99).isNull());

    BytesImage item;
    // Set before the bytes, so the limit is in place when their decoding starts.
    item.setMaxPixels(99);
    item.setBytes(png);
    QVERIFY(settled(item));
    QCOMPARE(item.status(), QStringLiteral("error"));
}

void BytesImageTest::aLateAnswerForReplacedBytesIsDropped()
{
    BytesImage item;
    item.setBytes(pngOf(QSize(30, 20), Qt::red));
    // No events are processed between the two calls, so the answer for the first bytes cannot be
    // delivered before they are replaced.
    item.setBytes(pngOf(QSize(5, 4), Qt::blue));
    QVERIFY(settled(item));
    // Once both workers are done and their answers delivered, only the last bytes count.
    QThreadPool::globalInstance()->waitForDone();
    // waitForDone only ends the workers; their answers still sit in the event queue until this
    // call delivers them.
    QCoreApplication::processEvents();
    QCOMPARE(item.sourceSize(), QSize(5, 4));
}

void BytesImageTest::emptyBytesClearTheImage()
{
    BytesImage item;
    item.setBytes(QByteArrayLiteral("garbage"));
    QVERIFY(settled(item));
    // Clearing is tried from the error state here and from the ready state below. Neither check
    // waits, so the status must change within setBytes itself.
    item.setBytes({});
    QCOMPARE(item.status(), QStringLiteral("empty"));
    item.setBytes(pngOf(QSize(3, 2), Qt::red));
    QVERIFY(settled(item));
    item.setBytes({});
    QCOMPARE(item.status(), QStringLiteral("empty"));
    QCOMPARE(item.implicitWidth(), 0.0);
}

void BytesImageTest::paintsFittedAndCentred()
{
    BytesImage item;
    item.setBytes(pngOf(QSize(200, 100), Qt::red));
    QVERIFY(settled(item));
    item.setSize(QSizeF(100, 100));
    QImage canvas(100, 100, QImage::Format_ARGB32);
    // A new QImage has undefined contents, and the alpha checks below rely on untouched pixels
    // being transparent.
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        item.paint(&painter);
    }
    // 200×100 fitted into 100×100 is 100×50, from y 25 to 75.
    QCOMPARE(canvas.pixelColor(50, 50), QColor(Qt::red));
    QCOMPARE(canvas.pixelColor(50, 30), QColor(Qt::red));
    QCOMPARE(canvas.pixelColor(50, 10).alpha(), 0);
    QCOMPARE(canvas.pixelColor(50, 90).alpha(), 0);
}

void BytesImageTest::fittedRect_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSizeF>("item");
    QTest::addColumn<QRectF>("expected");
    // The scale is the smaller of 100/200 and 100/100, so 0.5: the image becomes 100×50, and the
    // 50 units left over in height are halved into a top offset of 25.
    QTest::newRow("wide") << QSize(200, 100) << QSizeF(100, 100) << QRectF(0, 25, 100, 50);
    QTest::newRow("tall") << QSize(100, 200) << QSizeF(100, 100) << QRectF(25, 0, 50, 100);
    // Small images are scaled up: the smaller of 100/10 and 50/10 is 5, giving 50×50 with 25 units
    // free on each side.
    QTest::newRow("grows") << QSize(10, 10) << QSizeF(100, 50) << QRectF(25, 0, 50, 50);
    // An item with no width gives a null rectangle, even though its height is not zero.
    QTest::newRow("empty item") << QSize(10, 10) << QSizeF(0, 50) << QRectF();
}

void BytesImageTest::fittedRect()
{
    QFETCH(QSize, image);
    QFETCH(QSizeF, item);
    QFETCH(QRectF, expected);
    QCOMPARE(BytesImage::fittedRect(image, item), expected);
}

QTEST_MAIN(BytesImageTest)
#include "bytes_image_test.moc"
