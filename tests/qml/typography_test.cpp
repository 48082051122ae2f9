// SPDX-License-Identifier: GPL-3.0-or-later
// The bundled Roboto faces are all registered, read in place from the program's resources.
#include "core/ui/typography.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QTest>

class TypographyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyBundledFaceIsRegistered()
    {
        QCOMPARE(Typography::family(), QStringLiteral("Roboto"));
        for (const char *file : {"Roboto-Regular.ttf", "Roboto-Italic.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf"}) {
            const QResource resource(QStringLiteral(":/kestrim/fonts/") + QLatin1String(file));
            QVERIFY2(resource.isValid(), file);
            // Compressed, the font would have to be inflated onto the heap to be read.
            QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        }
        const QStringList styles = QFontDatabase::styles(QStringLiteral("Roboto"));
        for (const QString &style :
             {QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Medium"), QStringLiteral("Bold")})
            QVERIFY2(styles.contains(style), qPrintable(styles.join(u',')));
    }
};

QTEST_MAIN(TypographyTest)
#include "typography_test.moc"
