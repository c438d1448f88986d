#pragma once
// Every SDL test runs without a display or a sound server; pixel checks on off-screen renders.
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/Math.h"
#include "runtime/sdl/OffscreenRenderer.h"

namespace sdltest {
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline bool Near(rt::Color a, rt::Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

/// The rendered pixel (x, y) is `want`, within `tolerance` per channel.
inline ::testing::AssertionResult PixelIs(const rt::sdl::OffscreenRenderer& r, int x, int y, rt::Color want,
                                          int tolerance) {
    const rt::Color got = r.Pixel(x, y);
    if (Near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g)
                                         << "," << int(got.b) << " not " << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b);
}
}  // namespace sdltest
