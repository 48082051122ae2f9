// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/cam16.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Computes the CAM16 hue, chroma and lightness of a colour. An sRGB value passes through linear
// RGB and XYZ to cone responses, which are scaled towards the white point, compressed by
// `adaptedResponse` and combined into opponent signals. `makeStandard` derives the viewing
// constants once, and each conversion reads that same set, which keeps the results comparable.
double lerp(double from, double to, double amount)
{
    return from + (to - from) * amount;
}

// Compresses the response towards a ceiling of 400. The power takes the magnitude, because a
// negative base would give NaN, and copysign puts the sign back.
double adaptedResponse(double component, double fl)
{
    const double factor = std::pow(fl * std::abs(component) / 100.0, 0.42);
    return std::copysign(400.0 * factor / (factor + 27.13), component);
}

ViewingConditions makeStandard()
{
    const Vec3 white{95.047, 100.0, 108.883};
    // yFromLstar(50) is about 18.42, which makes this about 11.73.
    const double adaptingLuminance = 200.0 / std::numbers::pi * yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;

    ViewingConditions vc;
    const Vec3 coneWhite = multiply(cam16FromXyz(), white);
    const double f = 0.8 + surround / 10.0;
    // A surround of 2.0 gives f = 1.0, so the first branch runs to its end and c is 0.69.
    vc.c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    // Comes to about 0.85. At 1 the factors below would scale each cone's white to 100; at 0 they
    // would all be 1 and change nothing.
    const double d = std::clamp(f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)), 0.0, 1.0);
    vc.nc = f;
    for (int i = 0; i < 3; ++i)
        vc.rgbD[i] = d * (100.0 / coneWhite[i]) + 1.0 - d;
    // k is about 0.017, so its fourth power almost vanishes and fl is close to 0.1 * cbrt(58.6),
    // about 0.39.
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4f = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4f * k4f * std::cbrt(5.0 * adaptingLuminance);
    vc.n = yFromLstar(backgroundLstar) / white[1];
    vc.z = 1.48 + std::sqrt(vc.n);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;
    Vec3 adaptedWhite{};
    for (int i = 0; i < 3; ++i)
        adaptedWhite[i] = adaptedResponse(vc.rgbD[i] * coneWhite[i], vc.fl);
    // The same weighting as p2 * nbb in fromXyz, where it is written over 20. The two must stay in
    // step, or white would no longer get j = 100.
    vc.aw = (2.0 * adaptedWhite[0] + adaptedWhite[1] + 0.05 * adaptedWhite[2]) * vc.nbb;
    return vc;
}

} // namespace

const ViewingConditions &ViewingConditions::standard()
{
    // Built on first use and initialised once, even when several threads arrive together.
    static const ViewingConditions vc = makeStandard();
    return vc;
}

const Mat3 &cam16FromXyz()
{
    static const Mat3 m{{
        {0.401288, 0.650173, -0.051461},
        {-0.250268, 1.204414, 0.045854},
        {-0.002079, 0.048952, 0.953127},
    }};
    return m;
}

Cam16 Cam16::fromRgb(QRgb rgb)
{
    return fromXyz(multiply(xyzFromLinearRgb(), linearRgbFromRgb(rgb)));
}

Cam16 Cam16::fromXyz(const Vec3 &xyz)
{
    const ViewingConditions &vc = ViewingConditions::standard();
    const Vec3 cone = multiply(cam16FromXyz(), xyz);
    Vec3 adapted{};
    for (int i = 0; i < 3; ++i)
        adapted[i] = adaptedResponse(vc.rgbD[i] * cone[i], vc.fl);

    // Opponent dimensions: red-green a, yellow-blue b.
    const double a = (11.0 * adapted[0] - 12.0 * adapted[1] + adapted[2]) / 11.0;
    const double b = (adapted[0] + adapted[1] - 2.0 * adapted[2]) / 9.0;
    const double u = (20.0 * adapted[0] + 20.0 * adapted[1] + 21.0 * adapted[2]) / 20.0;
    const double p2 = (40.0 * adapted[0] + 20.0 * adapted[1] + adapted[2]) / 20.0;

    Cam16 cam;
    // atan2 gives -180..180; the negative half is moved up, so -90 becomes 270.
    cam.hue = sanitizedDegrees(std::atan2(b, a) * 180.0 / std::numbers::pi);
    const double achromatic = p2 * vc.nbb;
    cam.j = 100.0 * std::pow(achromatic / vc.aw, vc.c * vc.z);

    const double hueRadians = cam.hue * std::numbers::pi / 180.0;
    const double eccentricity = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eccentricity * vc.nc * vc.ncb;
    // The 0.305 keeps the divisor above zero for black, where u is 0; t and chroma then come out
    // as 0.
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    // Uses j, so lightness has to be computed first.
    cam.chroma = alpha * std::sqrt(cam.j / 100.0);
    return cam;
}
