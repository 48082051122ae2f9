// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>

/**
 * @brief Hue and chroma from CAM16, tone from L*: the colour space where a tone difference is
 * a contrast difference whatever the hue.
 */
struct Hct {
    double hue = 0; // degrees, 0..360
    double chroma = 0;
    double tone = 0; // L*, 0..100

    [[nodiscard]] static Hct fromRgb(QRgb rgb);

    /**
     * @brief The sRGB colour of the given hue and tone with the given chroma, or with the
     * highest chroma sRGB has at that hue and tone when the asked one is out of gamut.
     */
    [[nodiscard]] static QRgb toRgb(double hue, double chroma, double tone);
    [[nodiscard]] QRgb toRgb() const { return toRgb(hue, chroma, tone); }
};
