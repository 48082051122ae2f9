// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/color_math.h"
#include "core/theme/color_scheme.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>

// Checks the colour schemes made from a seed colour in two ways: against a stored table of
// expected colours for one seed, and by contrast and surface tone for a range of seeds. The table
// rows come from a JSON file, so a role added there is tested without new code here. Every test
// builds its schemes anew through colorSchemeFromSeed(), so no state passes between them. The
// remaining test covers finding roles by name.
Q_DECLARE_METATYPE(Brightness)

class ColorSchemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesReference_data();
    void matchesReference();
    void roleLookup();
    void readablePairs_data();
    void readablePairs();
};

namespace {

// Loads the expected colours. THEME_TEST_DATA must be a string literal supplied by the build,
// because it is joined to the file name at compile time.
QJsonObject reference()
{
    QFile file(QStringLiteral(THEME_TEST_DATA "/m3-6750a4.json"));
    // Stops the whole program, since without the file there is nothing to compare with.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(file.fileName()));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The usual contrast ratio, written for luminance from 0 to 100 instead of 0 to 1, so the added
// term is 5 rather than 0.05. White on black gives (100 + 5) / (0 + 5) = 21. The lighter colour is
// always put on top, so the order of the arguments does not matter.
double contrastRatio(const QColor &a, const QColor &b)
{
    const double ya = yFromLstar(lstarFromRgb(a.rgb()));
    const double yb = yFromLstar(lstarFromRgb(b.rgb()));
    return (std::max(ya, yb) + 5.0) / (std::min(ya, yb) + 5.0);
}

} // namespace

void ColorSchemeTest::matchesReference_data()
{
    QTest::addColumn<Brightness>("brightness");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("expected");
    const QJsonObject ref = reference();
    // The test itself builds its scheme from this same seed written as a constant; a file made for
    // another seed would fail in every row for no clear reason.
    QCOMPARE(ref.value(QLatin1StringView("seed")).toString(), QStringLiteral("#6750A4"));
    for (const auto &[key, brightness] : {std::pair{"light", Brightness::Light}, std::pair{"dark", Brightness::Dark}}) {
        const QJsonObject roles = ref.value(QLatin1StringView(key)).toObject();
        // A missing key yields an empty object and therefore no rows, which would look like
        // success; this count prevents that.
        QVERIFY(roles.size() >= 36);
        for (auto it = roles.begin(); it != roles.end(); ++it)
            QTest::addRow("%s %s", key, qPrintable(it.key())) << brightness << it.key() << it.value().toString();
    }
}

void ColorSchemeTest::matchesReference()
{
    QFETCH(Brightness, brightness);
    QFETCH(QString, role);
    QFETCH(QString, expected);
    const ColorScheme scheme = colorSchemeFromSeed(brightness, QColor(0x67, 0x50, 0xA4));
    const std::optional<QColor> color = scheme.role(role);
    // A role in the file that the scheme does not know fails here by name, before the empty result
    // is dereferenced.
    QVERIFY2(color.has_value(), qPrintable(role));
    // QColor gives its name in lower case as #rrggbb, so it is raised to match the file.
    QCOMPARE(color->name().toUpper(), expected);
}

void ColorSchemeTest::roleLookup()
{
    const ColorScheme scheme = colorSchemeFromSeed(Brightness::Dark, QColor::fromRgb(0xE0A526));
    QCOMPARE(ColorScheme::roleNames().size(), 36);
    QCOMPARE(scheme.role(u"surfaceContainerHigh"), scheme.surfaceContainerHigh);
    QCOMPARE(scheme.role(u"onTertiaryContainer"), scheme.onTertiaryContainer);
    QCOMPARE(scheme.role(u"nope"), std::nullopt);
    // Role names are matched with case: "Primary" is not "primary".
    QCOMPARE(scheme.role(u"Primary"), std::nullopt);
    // The seed's alpha plays no part.
    QCOMPARE(colorSchemeFromSeed(Brightness::Dark, QColor(0xE0, 0xA5, 0x26, 0x40)), scheme);
}

void ColorSchemeTest::readablePairs_data()
{
    QTest::addColumn<Brightness>("brightness");
    QTest::addColumn<QColor>("seed");
    // Besides ordinary colours the seeds include the extremes: fully saturated ones, and grey,
    // black and white, which have no hue to build on.
    for (const char *seed : {"#E0A526", "#2563EB", "#FF0000", "#00FF00", "#808080", "#000000", "#FFFFFF"}) {
        QTest::addRow("light %s", seed) << Brightness::Light << QColor::fromString(QLatin1StringView(seed));
        QTest::addRow("dark %s", seed) << Brightness::Dark << QColor::fromString(QLatin1StringView(seed));
    }
}

void ColorSchemeTest::readablePairs()
{
    QFETCH(Brightness, brightness);
    QFETCH(QColor, seed);
    const ColorScheme s = colorSchemeFromSeed(brightness, seed);
    // Text roles stay readable (4.5:1) on their backgrounds whatever the seed.
    const std::pair<QColor, QColor> pairs[] = {
        {s.primary, s.onPrimary},
        {s.primaryContainer, s.onPrimaryContainer},
        {s.secondary, s.onSecondary},
        {s.secondaryContainer, s.onSecondaryContainer},
        {s.tertiary, s.onTertiary},
        {s.tertiaryContainer, s.onTertiaryContainer},
        {s.error, s.onError},
        {s.errorContainer, s.onErrorContainer},
        {s.surface, s.onSurface},
        {s.surfaceContainerHighest, s.onSurfaceVariant},
        {s.inverseSurface, s.inverseOnSurface},
        {s.surface, s.primary},
    };
    // A failing pair is reported as "background / foreground", since the check alone would not
    // tell which of them it was.
    for (const auto &[background, foreground] : pairs) {
        QVERIFY2(contrastRatio(background, foreground) >= 4.5,
                 qPrintable(background.name() + QLatin1String(" / ") + foreground.name()));
    }
    // Contrast alone would also accept a light scheme delivered for dark. On the 0 to 100 tone
    // scale the surface must lie above 97 for light and below 7 for dark.
    const double surfaceTone = lstarFromRgb(s.surface.rgb());
    QVERIFY(brightness == Brightness::Light ? surfaceTone > 97.0 : surfaceTone < 7.0);
}

QTEST_APPLESS_MAIN(ColorSchemeTest)
#include "color_scheme_test.moc"
