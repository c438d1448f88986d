#include <gtest/gtest.h>

#include <optional>

#include "runtime/World.h"
#include "runtime/sdl/SdlGame.h"
#include "runtime/sdl/SurfaceLayout.h"
#include "runtime/ui/InterfaceScaler.h"

namespace {

using rt::Vec2;
using rt::sdl::PixelRect;
using rt::sdl::SurfaceLayout;

// `scale` is pixels per unit. `surface` is x, y, width and height in window pixels, counted from
// the top left; the origin and size after it are the part of the unit space that the surface
// shows.
struct LayoutCase {
    const char* name;
    int w, h;
    std::optional<float> match;  // none: no InterfaceScaler
    float scale;
    PixelRect surface;
    Vec2 surfaceOrigin, surfaceSize;
};

TEST(SdlLayoutTest, ScaleBarsAndSurfaceForWindowShapes) {
    // Without a scaler, or where following `match` would cut content off, the smaller ratio wins.
    // For 1920 x 1080 that is 1080 / 1920 = 0.5625, not 1920 / 1080, and the surface is 607.5
    // pixels wide, rounded to 608 and starting at 656. A surface that grows does so evenly on both
    // sides: 2340 - 1920 = 420 extra units put the origin at -210.
    const LayoutCase cases[] = {
        {"phone window, exact shape", 540, 960, std::nullopt, 0.5f, {0, 0, 540, 960}, {0, 0}, {1080, 1920}},
        {"square window: bars at the sides", 960, 960, std::nullopt, 0.5f, {210, 0, 540, 960}, {0, 0}, {1080, 1920}},
        {"tall window without scaler: bars top and bottom",
         1080,
         2340,
         std::nullopt,
         1,
         {0, 210, 1080, 1920},
         {0, 0},
         {1080, 1920}},
        {"tall window scaled by width: the surface grows",
         1080,
         2340,
         0.0f,
         1,
         {0, 0, 1080, 2340},
         {0, -210},
         {1080, 2340}},
        {"1080 x 2040 by width", 1080, 2040, 0.0f, 1, {0, 0, 1080, 2040}, {0, -60}, {1080, 2040}},
        {"reference shape with height match", 1080, 1920, 1.0f, 1, {0, 0, 1080, 1920}, {0, 0}, {1080, 1920}},
        {"landscape window by height: bars at the sides",
         1920,
         1080,
         1.0f,
         0.5625f,
         {656, 0, 608, 1080},
         {0, 0},
         {1080, 1920}},
        {"landscape window by width: not cut off, bars at the sides",
         1920,
         1080,
         0.0f,
         0.5625f,
         {656, 0, 608, 1080},
         {0, 0},
         {1080, 1920}},
        {"tall window by height: not cut off at the sides",
         1080,
         2340,
         1.0f,
         1,
         {0, 0, 1080, 2340},
         {0, -210},
         {1080, 2340}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::World world;
        rt::InterfaceScaler* scaler = nullptr;
        // Rows without a match get an empty world, so FindScaler returns null.
        if (c.match) {
            scaler = world.CreateObject("Canvas")->AddComponent<rt::InterfaceScaler>();
            scaler->matchWidthOrHeight = *c.match;
        }
        const SurfaceLayout l = SurfaceLayout::Compute(c.w, c.h, SurfaceLayout::FindScaler(world));
        EXPECT_NEAR(l.Scale(), c.scale, 1e-4);
        // Compared exactly, so the rounding to whole pixels is part of what is checked.
        EXPECT_EQ(l.SurfacePixels(), c.surface);
        EXPECT_NEAR(l.SurfaceOrigin().y, c.surfaceOrigin.y, 0.01);
        EXPECT_NEAR(l.SurfaceSize().y, c.surfaceSize.y, 0.01);
        // The reference centre is always the window centre.
        const Vec2 centre = l.ToPixels({540, 960});
        EXPECT_NEAR(centre.x, c.w / 2.0, 0.01);
        EXPECT_NEAR(centre.y, c.h / 2.0, 0.01);
    }
}

TEST(SdlLayoutTest, PixelsAndUnitsMapBothWaysWithYUp) {
    const SurfaceLayout l = SurfaceLayout::Compute(960, 960, nullptr);  // scale 0.5, bars 210 wide
    // The surface's bottom-left corner is unit (0, 0); its top-right is (1080, 1920).
    EXPECT_NEAR(l.ToUnits({210, 960}).x, 0, 1e-3);
    // Pixel row 960 is the bottom edge of the window; pixels count downwards and units upwards.
    EXPECT_NEAR(l.ToUnits({210, 960}).y, 0, 1e-3);
    EXPECT_NEAR(l.ToUnits({750, 0}).x, 1080, 1e-3);
    EXPECT_NEAR(l.ToUnits({750, 0}).y, 1920, 1e-3);
    // A click in a bar lands outside the surface.
    EXPECT_LT(l.ToUnits({10, 480}).x, 0);
    // The last point lies outside the surface, so neither direction may clamp.
    for (Vec2 u : {Vec2{0, 0}, Vec2{333, 1500}, Vec2{-50, 2000}}) {
        const Vec2 back = l.ToUnits(l.ToPixels(u));
        EXPECT_NEAR(back.x, u.x, 1e-3);
        EXPECT_NEAR(back.y, u.y, 1e-3);
    }
    const rt::Affine m = l.UnitsToPixels();
    // The matrix has to agree with the layout's own mapping: the middle of the top edge lands at
    // 210 + 540 * 0.5 = 480 across and row 0.
    EXPECT_NEAR(m.Apply({540, 1920}).y, 0, 1e-3);
    EXPECT_NEAR(m.Apply({540, 1920}).x, 480, 1e-3);
}

TEST(SdlLayoutTest, ScalerOnlyCountsWhenActiveOnTheScreensRoot) {
    rt::World world;
    rt::GameObject* canvas = world.CreateObject("Canvas");
    rt::GameObject* deep = world.CreateObject("deep", world.CreateObject("panel", canvas));
    // Sits two levels below the root, so it must not be picked, neither now nor after the canvas
    // is switched off.
    deep->AddComponent<rt::InterfaceScaler>();
    EXPECT_EQ(SurfaceLayout::FindScaler(world), nullptr);
    auto* s = canvas->AddComponent<rt::InterfaceScaler>();
    EXPECT_EQ(SurfaceLayout::FindScaler(world), s);
    canvas->SetActive(false);
    EXPECT_EQ(SurfaceLayout::FindScaler(world), nullptr);
}

TEST(SdlLayoutTest, WindowSizeArgument) {
    using rt::sdl::ParseWindowSize;
    EXPECT_EQ(ParseWindowSize("540x960"), std::make_pair(540, 960));
    EXPECT_EQ(ParseWindowSize("1080X1920"), std::make_pair(1080, 1920));
    // Rejected are missing or non-numeric parts, signs, anything after the second number, and
    // sizes that are too small or too large. A capital X is accepted as the separator.
    for (const char* bad : {"", "x", "540", "540x", "x960", "54ax960", "-540x960", "50x50", "99999999x1", "540x960x2"})
        EXPECT_EQ(ParseWindowSize(bad), std::nullopt) << bad;
}

}  // namespace

namespace {

TEST(SdlLayoutTest, ALandscapeSurfaceGrowsInWidthOnlyWhenItsScalerAsks) {
    rt::World world;
    auto* scaler = world.CreateObject("Canvas")->AddComponent<rt::InterfaceScaler>();
    scaler->referenceSize = {3072, 1920};
    // 16:10, the reference's own shape: no bars either way.
    SurfaceLayout l = SurfaceLayout::Compute(1280, 800, scaler);
    EXPECT_EQ(l.SurfacePixels(), (PixelRect{0, 0, 1280, 800}));
    // 16:9 is wider: bars at the sides, unless the surface grows; the content stays centred.
    EXPECT_EQ(SurfaceLayout::Compute(1920, 1080, scaler).SurfacePixels(), (PixelRect{96, 0, 1728, 1080}));
    scaler->growWidth = true;
    l = SurfaceLayout::Compute(1920, 1080, scaler);
    EXPECT_NEAR(l.Scale(), 0.5625f, 1e-4);
    EXPECT_EQ(l.SurfacePixels(), (PixelRect{0, 0, 1920, 1080}));
    EXPECT_NEAR(l.SurfaceSize().x, 1920 / 0.5625f, 0.01);
    EXPECT_NEAR(l.SurfaceOrigin().x, 1536 - 1920 / 0.5625f / 2, 0.01);
    EXPECT_NEAR(l.ToPixels({1536, 960}).x, 960, 0.01);
    // A taller window still grows in height, not in width.
    l = SurfaceLayout::Compute(1280, 1024, scaler);
    EXPECT_NEAR(l.SurfaceSize().x, 3072, 0.01);
    EXPECT_GT(l.SurfaceSize().y, 1920);
}

}  // namespace
