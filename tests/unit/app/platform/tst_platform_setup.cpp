// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_setup.h"

#include <QTest>

#include <stdexcept>

namespace {

// Checks that setupPlatformServices() keeps going when a service's factory throws: the failure
// becomes one reported line, that service stays null, and later ones are still created. Two
// factories throw and the third returns this launcher, which opens nothing.
class NullLauncher final : public UrlLauncher
{
public:
    bool open(const QUrl &) override { return true; }
};

} // namespace

class TestPlatformSetup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aFailingServiceIsReportedAndTheRestStillRegister()
    {
        PlatformRegistry registry;
        // The return type is spelled out because a lambda that only throws would otherwise return
        // void and not fit the factory's signature.
        registry.registerFileDialog(
            []() -> std::shared_ptr<FileDialogService> { throw std::runtime_error("no dialog here"); });
        registry.registerSecureStore(
            []() -> std::shared_ptr<SecureStore> { throw std::runtime_error("keyring locked"); });
        registry.registerUrlLauncher([] { return std::make_shared<NullLauncher>(); });
        // Registering runs no factory, so the names are listed although two of them will throw.
        QCOMPARE(registry.names(), (QStringList{"file_dialog", "secure_store", "url_opener"}));

        QStringList lines;
        const PlatformServices services = setupPlatformServices(registry,
                                                                [&](const QString &line) { lines.append(line); });
        QCOMPARE(lines.size(), 2);
        QCOMPARE(
            lines.at(0),
            QStringLiteral("`file_dialog` threw an error: no dialog here. The app may not function as expected until "
                           "the plugin is removed from the project's package list."));
        // The exception's own text is carried into the line.
        QVERIFY(lines.at(1).startsWith(QStringLiteral("`secure_store` threw an error: keyring locked.")));
        QVERIFY(!services.fileDialog);
        QVERIFY(!services.secureStore);
        QVERIFY(services.urlOpener); // registered after the failures
        // Never registered, so it stays null without a line being reported.
        QVERIFY(!services.tray);
    }
};

QTEST_GUILESS_MAIN(TestPlatformSetup)
#include "tst_platform_setup.moc"
