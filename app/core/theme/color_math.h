// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>

#include <array>

// Colour arithmetic shared by the CAM16/HCT code. Linear RGB and XYZ are on a 0..100 scale.

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

[[nodiscard]] Vec3 multiply(const Mat3 &m, const Vec3 &v);
[[nodiscard]] Mat3 multiply(const Mat3 &a, const Mat3 &b);
[[nodiscard]] Mat3 inverted(const Mat3 &m);

/** @brief Linear RGB (0..100) to XYZ (D65, Y 0..100). */
[[nodiscard]] const Mat3 &xyzFromLinearRgb();

/** @brief One 8-bit sRGB channel to its linear value on 0..100. */
[[nodiscard]] double linearized(int channel);
/** @brief A linear value on 0..100 to the sRGB channel on 0..255, unrounded and unclamped. */
[[nodiscard]] double delinearizedExact(double linear);
/** @brief A linear value on 0..100 to the rounded, clamped 8-bit channel. */
[[nodiscard]] int delinearized(double linear);

[[nodiscard]] double yFromLstar(double lstar);
[[nodiscard]] double lstarFromY(double y);
[[nodiscard]] double lstarFromRgb(QRgb rgb);
[[nodiscard]] Vec3 linearRgbFromRgb(QRgb rgb);
[[nodiscard]] QRgb rgbFromLinearRgb(const Vec3 &linear);
/** @brief The neutral grey of the given L*. */
[[nodiscard]] QRgb greyFromLstar(double lstar);

[[nodiscard]] double sanitizedDegrees(double degrees);
