// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/bytes_image.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray pngOf(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class BytesImageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesAndReportsNaturalSize();
    void garbageIsAnError();
    void emptyBytesClearTheImage();
    void paintsFittedAndCentred();
    void fittedRect_data();
    void fittedRect();
};

void BytesImageTest::decodesAndReportsNaturalSize()
{
    BytesImage item;
    QCOMPARE(item.status(), QStringLiteral("empty"));
    QSignalSpy status(&item, &BytesImage::statusChanged);
    item.setBytes(pngOf(QSize(3, 2), Qt::red));
    QCOMPARE(item.status(), QStringLiteral("ready"));
    QCOMPARE(item.sourceSize(), QSize(3, 2));
    QCOMPARE(item.implicitWidth(), 3.0);
    QCOMPARE(item.implicitHeight(), 2.0);
    QCOMPARE(status.count(), 1);

    // Another image of another size tells its new size even though it stays ready.
    item.setBytes(pngOf(QSize(5, 4), Qt::blue));
    QCOMPARE(item.sourceSize(), QSize(5, 4));
    QCOMPARE(status.count(), 2);
}

void BytesImageTest::garbageIsAnError()
{
    BytesImage item;
    item.setBytes(pngOf(QSize(3, 2), Qt::red));
    item.setBytes(QByteArrayLiteral("this is not an image at all"));
    QCOMPARE(item.status(), QStringLiteral("error"));
    QCOMPARE(item.sourceSize(), QSize(0, 0));
    QCOMPARE(item.implicitWidth(), 0.0);

    // A cut-off PNG is no image either.
    const QByteArray png = pngOf(QSize(40, 40), Qt::green);
    item.setBytes(png.left(png.size() / 2));
    QCOMPARE(item.status(), QStringLiteral("error"));
}

void BytesImageTest::emptyBytesClearTheImage()
{
    BytesImage item;
    item.setBytes(QByteArrayLiteral("garbage"));
    item.setBytes({});
    QCOMPARE(item.status(), QStringLiteral("empty"));
    item.setBytes(pngOf(QSize(3, 2), Qt::red));
    item.setBytes({});
    QCOMPARE(item.status(), QStringLiteral("empty"));
    QCOMPARE(item.implicitWidth(), 0.0);
}

void BytesImageTest::paintsFittedAndCentred()
{
    BytesImage item;
    item.setBytes(pngOf(QSize(200, 100), Qt::red));
    item.setSize(QSizeF(100, 100));
    QImage canvas(100, 100, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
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
    QTest::newRow("wide") << QSize(200, 100) << QSizeF(100, 100) << QRectF(0, 25, 100, 50);
    QTest::newRow("tall") << QSize(100, 200) << QSizeF(100, 100) << QRectF(25, 0, 50, 100);
    QTest::newRow("grows") << QSize(10, 10) << QSizeF(100, 50) << QRectF(25, 0, 50, 50);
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
