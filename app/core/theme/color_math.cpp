// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/color_math.h"

#include <algorithm>
#include <cmath>

namespace {

// CIE constants for L*: epsilon = (6/29)^3 and kappa = (29/3)^3.
constexpr double kEpsilon = 216.0 / 24389.0;
// The slope of the straight part near black. kappa * epsilon is exactly 8, so both branches of
// labF give 6/29 at the switch and the curve has no jump there.
constexpr double kKappa = 24389.0 / 27.0;

double labF(double t)
{
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double labInverseF(double ft)
{
    // Testing the cube rather than `ft` switches at the same point as labF, which keeps the two
    // functions inverse to each other.
    const double cubed = ft * ft * ft;
    return cubed > kEpsilon ? cubed : (116.0 * ft - 16.0) / kKappa;
}

} // namespace

Vec3 multiply(const Mat3 &m, const Vec3 &v)
{
    Vec3 out{};
    for (int row = 0; row < 3; ++row)
        out[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2];
    return out;
}

// The product applies `b` first and `a` second when it is multiplied with a vector.
Mat3 multiply(const Mat3 &a, const Mat3 &b)
{
    Mat3 out{};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out[row][col] = a[row][0] * b[0][col] + a[row][1] * b[1][col] + a[row][2] * b[2][col];
    return out;
}

// Divides the transposed cofactors by the determinant. The matrix must not be singular: a zero
// determinant yields infinities or NaN, not an error.
Mat3 inverted(const Mat3 &m)
{
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    Mat3 out{};
    // The cofactors of row 0 fill column 0; c01 already carries its minus sign through the order
    // of its terms.
    out[0][0] = c00 / det;
    out[1][0] = c01 / det;
    out[2][0] = c02 / det;
    out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return out;
}

// The middle row is luminance and sums to 1, so white, with 100 in each channel, gets Y = 100.
const Mat3 &xyzFromLinearRgb()
{
    // sRGB primaries with the D65 white of 95.047 / 100 / 108.883.
    static const Mat3 m{{
        {0.41233895, 0.35762064, 0.18051042},
        {0.2126, 0.7152, 0.0722},
        {0.01932141, 0.11916382, 0.95034478},
    }};
    return m;
}

// Maps 0..255 to 0..100. Channel 10 (0.0392) takes the straight part and gives about 0.30; channel
// 11 (0.0431) is already on the power curve.
double linearized(int channel)
{
    const double normalized = channel / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

// Neither rounded nor clamped, so a colour outside sRGB shows as a value below 0 or above 255.
double delinearizedExact(double linear)
{
    const double normalized = linear / 100.0;
    // Negative input takes the straight branch, so pow never gets a negative base.
    const double encoded = normalized <= 0.0031308 ? normalized * 12.92
                                                   : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return encoded * 255.0;
}

int delinearized(double linear)
{
    return std::clamp(static_cast<int>(std::round(delinearizedExact(linear))), 0, 255);
}

// L* 50 gives (66/116)^3, so Y is about 18.42; L* 0 takes the straight branch and gives exactly 0.
double yFromLstar(double lstar)
{
    return 100.0 * labInverseF((lstar + 16.0) / 116.0);
}

double lstarFromY(double y)
{
    return 116.0 * labF(y / 100.0) - 16.0;
}

Vec3 linearRgbFromRgb(QRgb rgb)
{
    return {linearized(qRed(rgb)), linearized(qGreen(rgb)), linearized(qBlue(rgb))};
}

double lstarFromRgb(QRgb rgb)
{
    // Index 1 is Y, the only component lightness depends on.
    return lstarFromY(multiply(xyzFromLinearRgb(), linearRgbFromRgb(rgb))[1]);
}

QRgb rgbFromLinearRgb(const Vec3 &linear)
{
    // Each channel is clamped on its own, so a colour outside sRGB is clipped and its hue can
    // shift.
    return qRgb(delinearized(linear[0]), delinearized(linear[1]), delinearized(linear[2]));
}

QRgb greyFromLstar(double lstar)
{
    // With equal channels Y equals the linear channel value, so it can be encoded directly: L* 50
    // gives Y 18.42 and channel 119. Rounding to 8 bits makes the lightness approximate.
    const int channel = delinearized(yFromLstar(lstar));
    return qRgb(channel, channel, channel);
}

double sanitizedDegrees(double degrees)
{
    // fmod keeps the sign of its input, hence the correction below: 725 becomes 5, while -30 stays
    // -30 and is then raised to 330.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}
