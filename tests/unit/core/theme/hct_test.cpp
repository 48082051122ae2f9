// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/color_math.h"
#include "core/theme/hct.h"

#include <QColor>
#include <QTest>

#include <cmath>

class HctTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownAppearance_data();
    void knownAppearance();
    void roundTrip_data();
    void roundTrip();
    void outOfGamutKeepsHueAndTone_data();
    void outOfGamutKeepsHueAndTone();
};

namespace {

double hueDistance(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

} // namespace

void HctTest::knownAppearance_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    // CAM16 appearance of the sRGB primaries and of white/black under the standard surround.
    QTest::newRow("red") << QColor::fromRgb(0xFF0000) << 27.408 << 113.358 << 53.241;
    QTest::newRow("green") << QColor::fromRgb(0x00FF00) << 142.140 << 108.410 << 87.735;
    QTest::newRow("blue") << QColor::fromRgb(0x0000FF) << 282.788 << 87.231 << 32.303;
    QTest::newRow("white") << QColor::fromRgb(0xFFFFFF) << 209.492 << 2.869 << 100.0;
    QTest::newRow("black") << QColor::fromRgb(0x000000) << 0.0 << 0.0 << 0.0;
}

void HctTest::knownAppearance()
{
    QFETCH(QColor, color);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    const Hct hct = Hct::fromRgb(color.rgb());
    if (chroma > 0)
        QVERIFY2(hueDistance(hct.hue, hue) < 0.01, qPrintable(QString::number(hct.hue)));
    QVERIFY2(std::abs(hct.chroma - chroma) < 0.01, qPrintable(QString::number(hct.chroma)));
    QVERIFY2(std::abs(hct.tone - tone) < 0.01, qPrintable(QString::number(hct.tone)));
}

void HctTest::roundTrip_data()
{
    QTest::addColumn<QColor>("color");
    // The primaries and secondaries sit on the gamut boundary; the rest are inside it.
    for (const char *name : {"#FF0000", "#00FF00", "#0000FF", "#00FFFF", "#FF00FF", "#FFFF00", "#FFFFFF", "#000000",
                             "#808080", "#010101", "#6750A4", "#E0A526", "#2563EB", "#123456", "#FEDCBA", "#7F0000"})
        QTest::newRow(name) << QColor::fromString(QLatin1StringView(name));
}

void HctTest::roundTrip()
{
    QFETCH(QColor, color);
    const Hct hct = Hct::fromRgb(color.rgb());
    QCOMPARE(QColor(hct.toRgb()).name(), color.name());
}

void HctTest::outOfGamutKeepsHueAndTone_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("tone");
    for (double hue : {0.0, 25.0, 90.0, 142.0, 209.0, 282.0, 330.0}) {
        for (double tone : {10.0, 40.0, 70.0, 90.0}) {
            QTest::addRow("h%g t%g", hue, tone) << hue << tone;
        }
    }
}

void HctTest::outOfGamutKeepsHueAndTone()
{
    QFETCH(double, hue);
    QFETCH(double, tone);
    // No sRGB colour has chroma 200: the answer is the most chromatic one of that hue and tone.
    const Hct result = Hct::fromRgb(Hct::toRgb(hue, 200.0, tone));
    QVERIFY2(std::abs(result.tone - tone) < 0.5, qPrintable(QString::number(result.tone)));
    // At dark tones one 8-bit step moves the hue by up to about three degrees.
    QVERIFY2(hueDistance(result.hue, hue) < 4.0, qPrintable(QString::number(result.hue)));
    QVERIFY(result.chroma < 200.0);
    // A slightly lower chroma is still representable and no more colourful.
    const Hct below = Hct::fromRgb(Hct::toRgb(hue, result.chroma - 5.0, tone));
    QVERIFY(below.chroma <= result.chroma + 0.5);
}

QTEST_APPLESS_MAIN(HctTest)
#include "hct_test.moc"
