// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/** @brief Which scene-graph backend the window uses. */
enum class Renderer { Gpu, Software };

/** @brief What the machine offers, read once at start. */
struct RendererFacts {
    /** QT_QUICK_BACKEND or QSG_RHI_BACKEND is set: the user chose, we keep out of it. */
    bool qtVariableSet = false;
    /** LIBGL_ALWAYS_SOFTWARE asks Mesa for its software rasteriser. */
    bool mesaForcedSoftware = false;
    /** A GPU device node exists (a DRM render node, or a vendor's own device). */
    bool gpuDevice = true;
    /** The platform draws with its own graphics API whatever the devices say (Windows: Direct3D). */
    bool nativeGraphicsApi = false;
};

/**
 * @brief The `--renderer` value among `arguments` ("auto", "software" or "gpu"; "auto" when absent), or
 * none with `error` set for another value.
 */
[[nodiscard]] std::optional<QString> rendererOption(const QStringList &arguments, QString *error);

/**
 * @brief The backend to use: an explicit option wins, then Qt's own variables (none: Qt decides), then
 * "auto": the software adaptation where the only OpenGL would be a software rasteriser, which is slower
 * and several times heavier than drawing in software directly.
 */
[[nodiscard]] std::optional<Renderer> chooseRenderer(const QString &option, const RendererFacts &facts);

/** @brief The facts of this machine. */
[[nodiscard]] RendererFacts readRendererFacts();
