// The colours of the values for every eye: the colour-safe palette keeps every pair of values
// apart under a standard simulation of protanopia, deuteranopia and tritanopia, and every
// number is readable on its cell (WCAG AA) in both looks and both palettes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "presentation/Theme.h"
#include "presentation/theme/ValuePalette.h"

namespace veltrane {
namespace {

using Vec3 = std::array<double, 3>;

// Undoes the sRGB transfer curve, giving 0 to 1. Dark values lie on its straight part: 10 / 255 =
// 0.0392 is below 0.04045 and gives 0.0392 / 12.92 = 0.0030. From 11 upwards the power applies.
double Linear(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Alpha is dropped, so colours count as opaque.
Vec3 LinearRgb(rt::Color c) { return {Linear(c.r), Linear(c.g), Linear(c.b)}; }

// Machado, Oliveira and Fernandes (2009), full severity, on linear RGB.
struct Sight {
    const char* name;
    double m[3][3];
};
// The first entry is the identity, so normal sight runs through the same code. Each row adds up to
// 1 within rounding, which leaves greys as they are.
constexpr Sight kSights[] = {
    {"normal", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia", {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia",
     {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia", {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

Vec3 Seen(const Sight& s, rt::Color c) {
    const Vec3 l = LinearRgb(c);
    Vec3 out{};
    // Row i gives channel i. The clamp is needed because saturated colours leave the range: under
    // protanopia pure green gives a red of 1.0526, and pure blue one of -0.2049.
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(s.m[i][0] * l[0] + s.m[i][1] * l[1] + s.m[i][2] * l[2], 0.0, 1.0);
    return out;
}

/// Linear sRGB to CIELAB (D65).
Vec3 Lab(const Vec3& l) {
    // Expects linear channels, as Seen returns them. Dividing x and z by the white point (y's is
    // 1) makes white come out with a lightness of 100.
    const double x = (0.4124564 * l[0] + 0.3575761 * l[1] + 0.1804375 * l[2]) / 0.95047;
    const double y = 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
    const double z = (0.0193339 * l[0] + 0.1191920 * l[1] + 0.9503041 * l[2]) / 1.08883;
    // A cube root with a straight piece near black. Both meet at 216 / 24389, where each gives 24
    // / 116 = 0.2069, so there is no jump.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Radians(double deg) { return deg * M_PI / 180; }

/// CIEDE2000 colour difference (Sharma, Wu and Dalal 2005).
double DeltaE2000(const Vec3& p, const Vec3& q) {
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // Stretches the a axis for weak colours: g is near 0.5 close to grey, 0.146 at a mean chroma
    // of 25, and fades towards 0 for strong colours.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
    const double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
    // Hue in degrees from 0 up to 360; atan2 returns negative angles for half the circle, so -90
    // becomes 270. A pure grey has no hue and gets 0.
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = std::atan2(b, a) * 180 / M_PI;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p[2], a1), h2 = hue(q[2], a2);
    const double dL = q[0] - p[0], dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        // Takes the short way round the circle: from 350 to 10 the plain difference is -340, which
        // becomes 20.
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
    const double lMean = (p[0] + q[0]) / 2, cMean = (c1p + c2p) / 2;
    // If either colour is grey its hue is 0, so the sum is simply the hue of the other.
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        // The mean has to lie on the shorter arc. For 350 and 10 it is (360 - 360) / 2 = 0 and not
        // 180; for 10 and 200 it is (210 + 360) / 2 = 285.
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else
            hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cMeanP7 = std::pow(cMean, 7);
    const double rc = 2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cMean, sh = 1 + 0.015 * cMean * t;
    // Couples the chroma and hue differences. The angle peaks at a mean hue of 275, so the term
    // matters for strong blues and all but vanishes elsewhere.
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

/// WCAG 2 contrast ratio of two opaque colours.
double Contrast(rt::Color a, rt::Color b) {
    auto luminance = [](rt::Color c) {
        const Vec3 l = LinearRgb(c);
        return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    };
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, so the order of the arguments does not matter. The 0.05 keeps black
    // from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ColourMath, DeltaE2000MatchesThePublishedPairs) {
    // From the CIEDE2000 test data of Sharma, Wu and Dalal: hue, chroma and lightness cases.
    const struct {
        Vec3 a, b;
        double expected;
    } pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
        {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    // The tolerance matches the four decimals of the expected values. The palette test below
    // relies on this formula.
    for (const auto& p : pairs) EXPECT_NEAR(DeltaE2000(p.a, p.b), p.expected, 1e-4);
    EXPECT_NEAR(Contrast({255, 255, 255, 255}, {0, 0, 0, 255}), 21.0, 1e-9);
}

TEST(ValuePalette, EveryPairOfValuesStaysApartForEverySight) {
    // A CIEDE2000 difference of 12 or more reads as a different colour at a glance, not only
    // side by side.
    constexpr double kApart = 12;
    // Indexed by the value itself, 1 to 9; entry 0 is not looked at.
    const auto& pieces = ValuePalette::SafePieces();
    for (const Sight& sight : kSights) {
        double smallest = 1e9;
        std::string closest;
        for (int a = 1; a <= 9; ++a)
            for (int b = a + 1; b <= 9; ++b) {
                const double d = DeltaE2000(Lab(Seen(sight, pieces[a])), Lab(Seen(sight, pieces[b])));
                if (d < smallest) {
                    smallest = d;
                    closest = std::to_string(a) + " and " + std::to_string(b);
                }
            }
        // Checking the closest of the 36 pairs covers them all, and a failure names that pair once
        // per sight.
        EXPECT_GE(smallest, kApart) << sight.name << ": values " << closest << " look alike";
    }
}

TEST(ValuePalette, NumbersMeetWcagAaOnEveryValueByDayAndByNight) {
    const struct {
        const char* name;
        const ValuePalette::Colors& pieces;
        const ValuePalette::Colors& numbers;
    } looks[] = {
        {"day", Theme::Day().piece, Theme::Day().number},
        {"night", Theme::Night().piece, Theme::Night().number},
        {"colour-safe", ValuePalette::SafePieces(), ValuePalette::SafeNumbers()},
    };
    // 4.5 is the WCAG AA minimum for text of normal size. The index is the value, so each number
    // is measured against the piece it is drawn on.
    for (const auto& look : looks)
        for (int v = 1; v <= 9; ++v)
            EXPECT_GE(Contrast(look.numbers[v], look.pieces[v]), 4.5) << look.name << " look, value " << v;
}

TEST(ValuePalette, ShapesAndTheNightSevenStandOutAtWcagNonTextContrast) {
    // The colour-blind aid draws each value's shape in the number's colour, nearly opaque,
    // on the cell: as a graphic it needs 3 : 1 against the cell in every look.
    const struct {
        const char* name;
        const ValuePalette::Colors& pieces;
        const ValuePalette::Colors& numbers;
    } looks[] = {
        {"day", Theme::Day().piece, Theme::Day().number},
        {"night", Theme::Night().piece, Theme::Night().number},
        {"colour-safe", ValuePalette::SafePieces(), ValuePalette::SafeNumbers()},
    };
    auto over = [](rt::Color ink, rt::Color under, int alpha) {
        auto mix = [alpha](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>((a * alpha + b * (255 - alpha)) / 255);
        };
        return rt::Color{mix(ink.r, under.r), mix(ink.g, under.g), mix(ink.b, under.b), 255};
    };
    for (const auto& look : looks)
        for (int v = 1; v <= 9; ++v)
            EXPECT_GE(Contrast(over(look.numbers[v], look.pieces[v], 235), look.pieces[v]), 3.0)
                << look.name << " look, value " << v;
    // The 7 by night against the empty cells around it on the dark board.
    EXPECT_GE(Contrast(Theme::Night().piece[7], Theme::Night().cellEmpty), 3.0);
}

}  // namespace
}  // namespace veltrane
