// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/hct.h"

#include "core/theme/cam16.h"
#include "core/theme/color_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Linear RGB to the cone responses that the adaptation step takes (already scaled by fl / 100
// and the degree of adaptation), and back.
struct SolverMatrices {
    Mat3 scaledFromLinear{};
    Mat3 linearFromScaled{};
    Vec3 luminanceWeights{};
};

const SolverMatrices &matrices()
{
    static const SolverMatrices m = [] {
        const ViewingConditions &vc = ViewingConditions::standard();
        Mat3 discount{};
        for (int i = 0; i < 3; ++i)
            discount[i][i] = vc.fl * vc.rgbD[i] / 100.0;
        SolverMatrices out;
        out.scaledFromLinear = multiply(discount, multiply(cam16FromXyz(), xyzFromLinearRgb()));
        out.linearFromScaled = inverted(out.scaledFromLinear);
        out.luminanceWeights = xyzFromLinearRgb()[1];
        return out;
    }();
    return m;
}

double positiveRadians(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

double adapted(double scaled)
{
    const double factor = std::pow(std::abs(scaled), 0.42);
    return std::copysign(400.0 * factor / (factor + 27.13), scaled);
}

double unadapted(double response)
{
    const double magnitude = std::abs(response);
    const double base = std::max(0.0, 27.13 * magnitude / (400.0 - magnitude));
    return std::copysign(std::pow(base, 1.0 / 0.42), response);
}

double luminance(const Vec3 &linear)
{
    const Vec3 &w = matrices().luminanceWeights;
    return w[0] * linear[0] + w[1] * linear[1] + w[2] * linear[2];
}

// CAM16 hue angle (radians, 0..2pi) of a linear RGB colour.
double hueOf(const Vec3 &linear)
{
    const Vec3 scaled = multiply(matrices().scaledFromLinear, linear);
    const double r = adapted(scaled[0]);
    const double g = adapted(scaled[1]);
    const double b = adapted(scaled[2]);
    const double redGreen = (11.0 * r - 12.0 * g + b) / 11.0;
    const double yellowBlue = (r + g - 2.0 * b) / 9.0;
    return positiveRadians(std::atan2(yellowBlue, redGreen));
}

// Angle travelled going counter-clockwise from `from` to `to`.
double arc(double from, double to)
{
    return positiveRadians(to - from);
}

// Newton's method on CAM16 lightness J until the colour's Y matches: five rounds at most,
// starting from J = 11 sqrt(Y). None when the colour leaves sRGB on the way.
std::optional<QRgb> solveByLightness(double hueRadians, double chroma, double y)
{
    const ViewingConditions &vc = ViewingConditions::standard();
    const double cosHue = std::cos(hueRadians);
    const double sinHue = std::sin(hueRadians);
    const double eccentricity = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eccentricity * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double chromaFactor = 1.0 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);

    double j = std::sqrt(y) * 11.0;
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * chromaFactor, 1.0 / 0.9);
        const double achromatic = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = achromatic / vc.nbb;
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * cosHue + 108.0 * t * sinHue);
        const double a = gamma * cosHue;
        const double b = gamma * sinHue;
        const Vec3 responses{
            (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
            (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
            (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0,
        };
        const Vec3 scaled{unadapted(responses[0]), unadapted(responses[1]), unadapted(responses[2])};
        const Vec3 linear = multiply(matrices().linearFromScaled, scaled);
        if (linear[0] < 0 || linear[1] < 0 || linear[2] < 0)
            return std::nullopt;
        const double found = luminance(linear);
        if (found <= 0)
            return std::nullopt;
        if (round == 4 || std::abs(found - y) < 0.002) {
            if (linear[0] > 100.01 || linear[1] > 100.01 || linear[2] > 100.01)
                return std::nullopt;
            return rgbFromLinearRgb(linear);
        }
        j -= (found - y) * j / (2.0 * found);
    }
    return std::nullopt;
}

// The most chromatic sRGB colour of luminance y and the given hue: the plane Y = y cuts the RGB
// cube in a polygon around the grey axis; find the edge of that polygon the hue points at, then
// bisect along it.
QRgb solveOnGamutBoundary(double hueRadians, double y)
{
    const Vec3 &w = matrices().luminanceWeights;
    std::vector<std::pair<double, Vec3>> vertices; // (hue, point)
    for (int free = 0; free < 3; ++free) {
        const int first = (free + 1) % 3;
        const int second = (free + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            Vec3 point{};
            point[first] = (corner & 1) ? 100.0 : 0.0;
            point[second] = (corner & 2) ? 100.0 : 0.0;
            const double value = (y - w[first] * point[first] - w[second] * point[second]) / w[free];
            if (value < 0.0 || value > 100.0)
                continue;
            point[free] = value;
            vertices.emplace_back(hueOf(point), point);
        }
    }

    // The vertices on either side of the hue: smallest arcs from the left one to the hue and
    // from the hue to the right one.
    const auto left = std::min_element(vertices.begin(), vertices.end(), [&](const auto &p, const auto &q) {
        return arc(p.first, hueRadians) < arc(q.first, hueRadians);
    });
    const auto right = std::min_element(vertices.begin(), vertices.end(), [&](const auto &p, const auto &q) {
        return arc(hueRadians, p.first) < arc(hueRadians, q.first);
    });
    if (left == vertices.end())
        return greyFromLstar(lstarFromY(y));

    Vec3 from = left->second;
    Vec3 to = right->second;
    const double fromHue = left->first;
    for (int step = 0; step < 64; ++step) {
        Vec3 middle{};
        for (int i = 0; i < 3; ++i)
            middle[i] = (from[i] + to[i]) / 2.0;
        if (middle == from || middle == to)
            break;
        if (arc(fromHue, hueOf(middle)) <= arc(fromHue, hueRadians))
            from = middle;
        else
            to = middle;
    }
    Vec3 middle{};
    for (int i = 0; i < 3; ++i)
        middle[i] = (from[i] + to[i]) / 2.0;
    return rgbFromLinearRgb(middle);
}

} // namespace

Hct Hct::fromRgb(QRgb rgb)
{
    const Cam16 cam = Cam16::fromRgb(rgb);
    return {cam.hue, cam.chroma, lstarFromRgb(rgb)};
}

QRgb Hct::toRgb(double hue, double chroma, double tone)
{
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999)
        return greyFromLstar(tone);
    const double hueRadians = sanitizedDegrees(hue) / 180.0 * std::numbers::pi;
    const double y = yFromLstar(tone);
    if (const auto exact = solveByLightness(hueRadians, chroma, y))
        return *exact;
    return solveOnGamutBoundary(hueRadians, y);
}
