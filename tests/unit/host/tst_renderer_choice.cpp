// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer_choice.h"

#include <QTest>

// Table-driven checks of how a renderer option and four yes/no facts lead to an optional Renderer,
// and of how that option is read from an argument list. Qt Test runs each slot once per row of the
// matching _data slot, and QFETCH finds columns by name, so names and types must agree on both
// sides. The metatype declaration lets the optional travel through a column.
Q_DECLARE_METATYPE(std::optional<Renderer>)

class TestRendererChoice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("qtVariable");
        QTest::addColumn<bool>("mesaSoftware");
        QTest::addColumn<bool>("gpuDevice");
        QTest::addColumn<bool>("native");
        QTest::addColumn<std::optional<Renderer>>("expected");
        // An empty optional means no forced renderer: Qt keeps the choice.
        const std::optional<Renderer> qt;
        QTest::newRow("auto with a GPU: Qt decides") << "auto" << false << false << true << false << qt;
        QTest::newRow("auto without a GPU device: software")
            << "auto" << false << false << false << false << std::optional(Renderer::Software);
        QTest::newRow("auto, Mesa forced to software")
            << "auto" << false << true << true << false << std::optional(Renderer::Software);
        // Without qtVariable these same facts give Software, as in the row with no GPU device.
        QTest::newRow("auto, Qt's variable wins") << "auto" << true << false << false << false << qt;
        QTest::newRow("auto on Windows: Direct3D") << "auto" << false << false << false << true << qt;
        // The option outranks the facts: qtVariable, gpuDevice and native are all set here.
        QTest::newRow("software forced") << "software" << true << false << true << true
                                         << std::optional(Renderer::Software);
        QTest::newRow("gpu forced") << "gpu" << false << false << false << false << std::optional(Renderer::Gpu);
    }
    void choice()
    {
        QFETCH(QString, option);
        QFETCH(bool, qtVariable);
        QFETCH(bool, mesaSoftware);
        QFETCH(bool, gpuDevice);
        QFETCH(bool, native);
        QFETCH(std::optional<Renderer>, expected);
        // The values are positional and all bool, so a swapped pair would still compile.
        const RendererFacts facts{qtVariable, mesaSoftware, gpuDevice, native};
        QCOMPARE(chooseRenderer(option, facts), expected);
    }

    void option_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("absent") << QStringList{"--theme", "dark"} << "auto";
        QTest::newRow("separate value") << QStringList{"--renderer", "software"} << "software";
        QTest::newRow("with equals") << QStringList{"--renderer=gpu"} << "gpu";
        QTest::newRow("unknown value") << QStringList{"--renderer", "vulkan"} << "";
    }
    void option()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QString error;
        const auto value = rendererOption(arguments, &error);
        QCOMPARE(value.value_or(QString()), expected);
        // An error text must appear exactly when the value is refused: "vulkan" sets one, "absent"
        // does not.
        QCOMPARE(error.isEmpty(), !expected.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRendererChoice)
#include "tst_renderer_choice.moc"
