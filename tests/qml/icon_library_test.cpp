// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/icon_library.h"

#include <QGuiApplication>
#include <QTest>

// Asks IconLibrary for images by name, size and colour, and checks what is cached, how the tint
// comes out and which arguments give a null image. The calls are static, so the cache and its
// render counter outlast a single test.
class IconLibraryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rasterisesOncePerNameAndSize();
    void tintsInTheAskedColour();
    void unknownNameGivesNoImage();
};

void IconLibraryTest::rasterisesOncePerNameAndSize()
{
    // Later counts are compared with this value, since the counter may already have moved. The
    // first request must raise it by one, so no earlier test may ask for this icon at size 48.
    const int before = IconLibrary::renderCount();
    const QImage first = IconLibrary::image(QStringLiteral("outlined/inbox"), 48, Qt::red);
    QCOMPARE(IconLibrary::renderCount(), before + 1);
    const QImage again = IconLibrary::image(QStringLiteral("outlined/inbox"), 48, Qt::red);
    QCOMPARE(IconLibrary::renderCount(), before + 1);
    QCOMPARE(again, first);

    // Another colour reuses the rasterised shape; another size does not.
    (void)IconLibrary::image(QStringLiteral("outlined/inbox"), 48, Qt::blue);
    QCOMPARE(IconLibrary::renderCount(), before + 1);
    const QImage larger = IconLibrary::image(QStringLiteral("outlined/inbox"), 96, Qt::red);
    QCOMPARE(IconLibrary::renderCount(), before + 2);
    // The size is the edge of a square image, in pixels.
    QCOMPARE(larger.size(), QSize(96, 96));
}

void IconLibraryTest::tintsInTheAskedColour()
{
    const QColor colour(0x25, 0x63, 0xEB);
    const QImage image = IconLibrary::image(QStringLiteral("filled/remove"), 24, colour);
    QCOMPARE(image.size(), QSize(24, 24));
    // The dash of "remove" runs through the middle row; the corners stay clear.
    QCOMPARE(QColor(image.pixel(12, 12)).rgb(), colour.rgb());
    // A QColor built from a QRgb ignores its alpha, so the colour check above says nothing about
    // opacity and this one is needed.
    QCOMPARE(qAlpha(image.pixel(12, 12)), 255);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

void IconLibraryTest::unknownNameGivesNoImage()
{
    QVERIFY(IconLibrary::image(QStringLiteral("no_such_icon"), 24, Qt::black).isNull());
    // A size of zero gives a null image as well, whatever the name.
    QVERIFY(IconLibrary::image(QStringLiteral("star"), 0, Qt::black).isNull());
}

QTEST_MAIN(IconLibraryTest)
#include "icon_library_test.moc"
