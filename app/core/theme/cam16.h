// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/color_math.h"

#include <QRgb>

/**
 * @brief The CAM16 surround of every colour computation here: D65 white, an average surround,
 * a mid-grey (L* 50) background and about 64 lux of adapting luminance.
 */
struct ViewingConditions {
    double n = 0;  // background relative luminance
    double aw = 0; // achromatic response of white
    double nbb = 0;
    double ncb = 0;
    double c = 0;  // surround exponent
    double nc = 0; // chromatic induction
    double fl = 0; // luminance adaptation
    double z = 0;
    Vec3 rgbD{}; // degree-of-adaptation factors per cone

    [[nodiscard]] static const ViewingConditions &standard();
};

/** @brief The cone space of CAM16 from XYZ. */
[[nodiscard]] const Mat3 &cam16FromXyz();

/** @brief A colour's appearance under the standard viewing conditions. */
struct Cam16 {
    double hue = 0; // degrees, 0..360
    double chroma = 0;
    double j = 0; // lightness

    [[nodiscard]] static Cam16 fromRgb(QRgb rgb);
    [[nodiscard]] static Cam16 fromXyz(const Vec3 &xyz);
};
