// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer_choice.h"

#include <QDir>
#include <QFile>

// Decides between GPU and software drawing in two steps: the command line is reduced to one of
// three words, and that word is then weighed against facts read from the environment and the
// device nodes. An empty result means different things in each step: a refused value here, but
// "leave the choice to Qt" in chooseRenderer(). When the option is repeated the last one wins, and
// a trailing --renderer without a value is ignored.
std::optional<QString> rendererOption(const QStringList &arguments, QString *error)
{
    QString value = QStringLiteral("auto");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--renderer") && i + 1 < arguments.size())
            value = arguments.at(++i);
        else if (a.startsWith(QLatin1String("--renderer=")))
            value = a.mid(11);
    }
    if (value != QLatin1String("auto") && value != QLatin1String("software") && value != QLatin1String("gpu")) {
        if (error)
            *error = QStringLiteral("--renderer must be auto, software or gpu, not \"%1\".").arg(value);
        return std::nullopt;
    }
    return value;
}

std::optional<Renderer> chooseRenderer(const QString &option, const RendererFacts &facts)
{
    if (option == QLatin1String("software"))
        return Renderer::Software;
    if (option == QLatin1String("gpu"))
        return Renderer::Gpu;
    // Tested before the device facts, so a missing GPU cannot override a backend the user set.
    if (facts.qtVariableSet || facts.nativeGraphicsApi)
        return std::nullopt;
    if (facts.mesaForcedSoftware || !facts.gpuDevice)
        return Renderer::Software;
    return std::nullopt;
}

RendererFacts readRendererFacts()
{
    RendererFacts facts;
    facts.qtVariableSet = qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
    // Unset or non-numeric text reads as 0, so just a non-zero integer counts.
    facts.mesaForcedSoftware = qEnvironmentVariableIntValue("LIBGL_ALWAYS_SOFTWARE") != 0;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // gpuDevice keeps its default of true here, as no device is looked for.
    facts.nativeGraphicsApi = true;
#else
    // Without a render node (or a vendor device) Mesa can only rasterise in software.
    const bool renderNode =
        !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
    // Checked separately because this driver's device node lies outside /dev/dri.
    const bool vendorDevice = QFile::exists(QStringLiteral("/dev/nvidia0"));
    facts.gpuDevice = renderNode || vendorDevice;
#endif
    return facts;
}
