#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Log.h"
#include "runtime/World.h"
#include "runtime/sdl/OffscreenRenderer.h"
#include "runtime/sdl/SpriteRegistry.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InterfaceScaler.h"
#include "runtime/ui/ScrollList.h"
#include "runtime/ui/Slider.h"
#include "tests/runtime_sdl/SdlTestEnv.h"
#include "tests/support/LoggedErrors.h"

namespace {

using rt::Color;
using rt::GameObject;

constexpr Color kBackground{250, 243, 228, 255};
constexpr Color kBars{24, 22, 28, 255};
constexpr Color kRed{220, 30, 30, 255};
constexpr Color kBlue{30, 60, 220, 255};

// The tolerance counts per channel and alpha is not compared. Tests pass a wider one where a pixel
// has to be clearly different from a colour, not just unequal to it.
bool Near(Color a, Color b, int tolerance = 6) { return sdltest::Near(a, b, tolerance); }

::testing::AssertionResult PixelIs(const rt::sdl::OffscreenRenderer& r, int x, int y, Color want) {
    return sdltest::PixelIs(r, x, y, want, 6);
}

// A 540 x 960 target: half the reference surface, so a unit is half a pixel and
// pixel (x, y) shows unit (2x, 1920 - 2y).
struct SdlDrawingTest : ::testing::Test {
    // GoogleTest calls this before it constructs the first fixture, so the driver variables are
    // set by the time the member `out` is built.
    static void SetUpTestSuite() { sdltest::UseDummyDrivers(); }
    rt::World world;
    rt::sdl::OffscreenRenderer out{540, 960};
    // Its initialiser uses `world`, so it has to stay declared after it.
    GameObject* canvas = world.CreateObject("Canvas");
    void SetUp() override {
        ASSERT_TRUE(out.Ok());
        // The canvas has no parent, so this is a position on the surface itself: its centre. A
        // child at (0, 0) therefore shows up around pixel (270, 480).
        canvas->SetLocalPosition({540, 960});
        canvas->SetSize({1080, 1920});
    }
    // `pos` is the box's centre relative to the centre of `parent`, with y up; `size` and `radius`
    // are in units, before any scale of the parents.
    GameObject* Box(GameObject* parent, rt::Vec3 pos, rt::Vec2 size, Color c, float radius = 0) {
        GameObject* o = world.CreateObject("box", parent);
        o->SetLocalPosition(pos);
        o->SetSize(size);
        o->AddComponent<rt::Image>(c, "", radius);
        return o;
    }
};

TEST_F(SdlDrawingTest, BoxLandsWhereItsUnitsSay) {
    // Centred at unit (270, 480) relative to the screen: (-270, -480) from the canvas centre.
    Box(canvas, {-270, -480}, {200, 100}, kRed);
    out.Render(world);
    // 200 x 100 units make 100 x 50 pixels, so the box covers columns 85 to 185 and rows 695 to
    // 745. The probes lie two pixels inside those edges or three outside.
    EXPECT_TRUE(PixelIs(out, 135, 720, kRed));            // its centre
    EXPECT_TRUE(PixelIs(out, 135 - 48, 720 - 23, kRed));  // just inside its top-left corner
    EXPECT_TRUE(PixelIs(out, 135 - 53, 720, kBackground));
    EXPECT_TRUE(PixelIs(out, 135, 720 - 28, kBackground));
    EXPECT_TRUE(PixelIs(out, 135, 720 + 28, kBackground));
}

TEST_F(SdlDrawingTest, AShadowFallsUnderItsBoxAndFadesWithIt) {
    auto* image = Box(canvas, {-270, -480}, {200, 100}, kRed)->GetComponent<rt::Image>();
    image->shadowColor = kBlue;
    // The face covers rows 695 to 745 and the shadow rows 715 to 765. Row 755 thus shows the
    // shadow alone, and row 770 is below both.
    image->shadowDrop = 40;  // 20 pixels below
    out.Render(world);
    EXPECT_TRUE(PixelIs(out, 135, 720, kRed)) << "the face covers its own shadow";
    EXPECT_TRUE(PixelIs(out, 135, 755, kBlue));
    EXPECT_TRUE(PixelIs(out, 135, 770, kBackground));

    image->color.a = 0;  // a face faded out takes its shadow along
    // Drawn into the same target as before, so row 755 also shows that nothing of the previous
    // frame stays behind.
    out.Render(world);
    EXPECT_TRUE(PixelIs(out, 135, 755, kBackground));
}

TEST_F(SdlDrawingTest, RotationScaleAndParentsPlaceTheBox) {
    GameObject* group = world.CreateObject("group", canvas);
    group->SetLocalPosition({0, 400});
    group->SetLocalScale(2);
    GameObject* bar = Box(group, {0, 0}, {200, 20}, kBlue);
    bar->SetLocalRotation(90);  // now tall and thin: 40 x 400 units, 20 x 200 pixels
    out.Render(world);
    // The group's centre is 400 units above the canvas centre, which is 200 pixels up, at row 280.
    // The bar covers columns 260 to 280 and rows 180 to 380. The probes 95 pixels up and down
    // would miss a bar drawn without the group's scale, and the one at cx + 14 would hit a bar
    // drawn without its rotation.
    const int cx = 270, cy = 480 - 200;
    EXPECT_TRUE(PixelIs(out, cx, cy, kBlue));
    EXPECT_TRUE(PixelIs(out, cx, cy - 95, kBlue));
    EXPECT_TRUE(PixelIs(out, cx, cy + 95, kBlue));
    EXPECT_TRUE(PixelIs(out, cx + 14, cy, kBackground));
    EXPECT_TRUE(PixelIs(out, cx, cy - 106, kBackground));
}

TEST_F(SdlDrawingTest, LaterSiblingsDrawOverEarlierOnesAndInactiveOnesNotAtAll) {
    Box(canvas, {0, 0}, {200, 200}, kRed);
    Box(canvas, {0, 0}, {100, 100}, kBlue);
    // Last in order and centred on the same spot as the red and blue boxes, so it would turn the
    // centre pixel green if it were drawn.
    GameObject* hidden = Box(canvas, {0, 0}, {40, 40}, Color{0, 200, 0, 255});
    hidden->SetActive(false);
    GameObject* parentOff = world.CreateObject("off", canvas);
    // The box itself stays active; only its parent is switched off. Its centre would be pixel 270
    // + 100 = 370, outside the red box, which ends at column 320.
    Box(parentOff, {200, 0}, {40, 40}, Color{0, 200, 0, 255});
    parentOff->SetActive(false);
    out.Render(world);
    EXPECT_TRUE(PixelIs(out, 270, 480, kBlue));
    // The blue box reaches 25 pixels from the centre and the red one 50, so 40 pixels out only red
    // is left.
    EXPECT_TRUE(PixelIs(out, 270 + 40, 480, kRed));
    EXPECT_TRUE(PixelIs(out, 370, 480, kBackground));
}

TEST_F(SdlDrawingTest, TranslucentBoxBlendsAndRoundedCornersAreCut) {
    Box(canvas, {0, 0}, {400, 400}, Color{0, 0, 0, 128});
    // Centred on pixel (270, 180), it covers columns 170 to 370 and rows 130 to 230. The radius of
    // 80 units is 40 pixels, which puts the centre of the top-left corner's arc at (210, 170). The
    // corner probe (172, 132) is about 54 pixels from there, so it lies outside the arc.
    Box(canvas, {0, 600}, {400, 200}, kRed, 80);
    out.Render(world);
    const Color mid = out.Pixel(270, 480);
    // Alpha 128 leaves 127/255 of what is below: 250 * 127 / 255 is about 125.
    EXPECT_NEAR(mid.r, 125, 6);                                  // half of the cream
    EXPECT_TRUE(PixelIs(out, 270 - 98, 180 - 48, kBackground));  // the cut corner
    EXPECT_TRUE(PixelIs(out, 270 - 98, 180, kRed));              // middle of the left edge
    EXPECT_TRUE(PixelIs(out, 270, 180 - 48, kRed));              // middle of the top edge
    // The corner's rim is antialiased: some pixels there are a mix of the two.
    int mixed = 0;
    // The 20 x 20 pixels at the box's top-left corner, which the arc runs through.
    for (int y = 130; y < 150; ++y)
        for (int x = 170; x < 190; ++x) {
            const Color c = out.Pixel(x, y);
            // A pixel counts as mixed only if it is more than 20 away from red and from the
            // background in some channel, so slightly shifted plain pixels do not add to the
            // count.
            mixed += !Near(c, kRed, 20) && !Near(c, kBackground, 20);
        }
    EXPECT_GT(mixed, 8);
}

TEST_F(SdlDrawingTest, OutlineLeavesTheInsideClear) {
    GameObject* o = Box(canvas, {0, 0}, {400, 400}, kBlue, 40);
    // Twelve units are 6 pixels, and the band lies inside the box's edge: it covers columns 170 to
    // 176 on the left. Column 173 hits it and column 180 is already in the clear middle.
    o->GetComponent<rt::Image>()->outline = 12;
    out.Render(world);
    EXPECT_TRUE(PixelIs(out, 270, 480, kBackground));
    EXPECT_TRUE(PixelIs(out, 270 - 97, 480, kBlue));
    EXPECT_TRUE(PixelIs(out, 270 - 90, 480, kBackground));
}

TEST_F(SdlDrawingTest, WideTargetGetsBarsAndTallScaledTargetGrowsTheSurface) {
    // The surface keeps its 540 x 960 pixels in the middle, which leaves bars of (960 - 540) / 2 =
    // 210 pixels on each side. Bars and surface background have different colours, so a probe can
    // tell which of the two it hit.
    rt::sdl::OffscreenRenderer wide{960, 960};
    Box(canvas, {0, 0}, {1080, 1920}, kRed);
    wide.Render(world);
    EXPECT_TRUE(PixelIs(wide, 100, 480, kBars));
    EXPECT_TRUE(PixelIs(wide, 480, 480, kRed));
    EXPECT_TRUE(PixelIs(wide, 860, 480, kBars));

    // Scaled by width on a tall target: no bars, the content is centred.
    canvas->AddComponent<rt::InterfaceScaler>()->matchWidthOrHeight = 0;
    rt::sdl::OffscreenRenderer tall{540, 1170};
    tall.Render(world);
    // The width sets the scale, 540 / 1080 = 0.5, so the red box stays 960 pixels high and covers
    // rows 105 to 1065 of 1170. Rows 20 and 1150 lie beyond it and have to show the surface's
    // background, not the bars' colour.
    EXPECT_TRUE(PixelIs(tall, 270, 20, kBackground));  // beyond the reference, still surface
    EXPECT_TRUE(PixelIs(tall, 270, 585, kRed));
    EXPECT_TRUE(PixelIs(tall, 270, 1150, kBackground));
    EXPECT_NEAR(tall.Layout().Scale(), 0.5, 1e-5);
}

TEST_F(SdlDrawingTest, ScrollListClipsItsChildrenToItsBox) {
    GameObject* list = world.CreateObject("list", canvas);
    list->SetSize({400, 400});
    list->AddComponent<rt::ScrollList>();
    GameObject* content = world.CreateObject("content", list);
    // A grandchild of the list, 500 pixels wide, where the list covers only columns 170 to 370 and
    // rows 380 to 580. The clip must therefore reach through `content`, which has no image of its
    // own.
    Box(content, {0, 0}, {1000, 1000}, kRed);
    out.Render(world);
    EXPECT_TRUE(PixelIs(out, 270, 480, kRed));
    EXPECT_TRUE(PixelIs(out, 270 - 95, 480, kRed));
    EXPECT_TRUE(PixelIs(out, 270 - 110, 480, kBackground));
    EXPECT_TRUE(PixelIs(out, 270, 480 + 110, kBackground));
    // Objects after the list are not clipped.
    Box(canvas, {-400, 0}, {40, 40}, kBlue);
    // The new box is centred on column 70, left of the list, so it would vanish if the list's clip
    // were still in force when it is drawn.
    out.Render(world);
    EXPECT_TRUE(PixelIs(out, 270 - 200, 480, kBlue));
}

TEST_F(SdlDrawingTest, SliderShowsItsValueInTheImagesColour) {
    GameObject* o = world.CreateObject("slider", canvas);
    o->SetSize({800, 80});
    o->AddComponent<rt::Image>(kBlue);
    auto* slider = o->AddComponent<rt::Slider>();
    // The slider covers columns 70 to 470. A value of 0.25 puts the knob at column 170, so column
    // 120 is in the filled part and column 420 on the track.
    slider->SetValueWithoutNotify(0.25f);
    out.Render(world);
    // Filled left of the value (x = 0.25 * 800 - 400 = -200 units), faded track right of the knob.
    EXPECT_TRUE(PixelIs(out, 270 - 150, 480, kBlue));
    // The track's exact shade is left open: it must only be clearly apart from the full colour and
    // still visible against the background.
    const Color track = out.Pixel(270 + 150, 480);
    EXPECT_FALSE(Near(track, kBlue, 30));
    EXPECT_FALSE(Near(track, kBackground, 10));
    EXPECT_TRUE(PixelIs(out, 270 - 100, 480, Color{255, 255, 255, 255}));  // knob centre
    EXPECT_TRUE(PixelIs(out, 270, 480 - 25, kBackground));                 // the box itself is not filled
}

TEST_F(SdlDrawingTest, EverySpriteDrawsAndAnUnknownOneFallsBackToABox) {
    veltrane::testlog::ExpectLoggedError("sprite not found: no-such-sprite");
    for (const std::string name : {"circle", "star", "hand", "logo", "particle", "arrow_rotate", "home", "restart",
                                   "gear", "close", "check", "play", "arrow_left"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(rt::sdl::SpriteRegistry::Find(name), nullptr);
        rt::World w;
        GameObject* o = w.CreateObject("sprite");
        o->SetLocalPosition({540, 960});
        o->SetSize({400, 400});
        o->AddComponent<rt::Image>(kBlue, name);
        out.Render(w);
        int inked = 0, corners = 0;
        for (int y = 380; y < 580; y += 4)
            for (int x = 170; x < 370; x += 4) inked += !Near(out.Pixel(x, y), kBackground, 12);
        for (auto [x, y] : {std::pair{171, 381}, std::pair{368, 381}, std::pair{171, 578}, std::pair{368, 578}})
            corners += !Near(out.Pixel(x, y), kBackground, 12);
        EXPECT_GT(inked, 100);  // of 2500 samples
        if (name == "circle" || name == "particle" || name == "star") {
            EXPECT_EQ(corners, 0);
        }
    }
    std::vector<std::string> lines;
    auto old = rt::Log::SetSink([&](bool, std::string_view l) { lines.emplace_back(l); });
    GameObject* o = Box(canvas, {0, 0}, {100, 100}, kRed);
    o->GetComponent<rt::Image>()->sprite = "no-such-sprite";
    out.Render(world);
    out.Render(world);
    rt::Log::SetSink(old);
    EXPECT_TRUE(PixelIs(out, 270, 480, kRed));
    EXPECT_EQ(lines.size(), 1u);
}

// The software renderer's shortcuts (fills and coverage masks written into its pixels, or
// whole-pixel copies through it) against its general path, the GPU's triangles: the same
// boxes, up to the rim of turned ones (which the triangles leave jagged).
TEST_F(SdlDrawingTest, SoftwareShortcutsDrawWhatTheTrianglesDraw) {
    struct Case {
        const char* name;
        rt::Vec2 size;
        float radius, outline, rotation;
        Color color;
    };
    const Case cases[] = {
        {"rounded", {300, 160}, 40, 0, 0, kRed},
        {"square", {300, 160}, 0, 0, 0, kBlue},
        {"pill", {500, 88}, 44, 0, 0, kBlue},
        {"outline", {300, 300}, 60, 14, 0, kBlue},
        {"translucent", {400, 240}, 30, 0, 0, Color{20, 20, 120, 110}},
        {"large radius", {700, 700}, 300, 0, 0, kRed},
        {"small", {40, 30}, 10, 0, 0, kRed},
        {"dot", {7, 7}, 3.5f, 0, 37, kBlue},
        {"quarter turn", {300, 100}, 30, 0, 90, kRed},
        {"turned", {300, 140}, 30, 0, 30, kBlue},
        {"turned outline", {300, 300}, 50, 12, 20, kRed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rt::World w;
        GameObject* root = w.CreateObject("Canvas");
        root->SetLocalPosition({540, 960});
        root->SetSize({1080, 1920});
        // Covers columns 270 to 420, so its left edge runs close to the middle of the tested box.
        // Blended pixels and rims are thus compared over two different backgrounds.
        GameObject* under = w.CreateObject("under", root);
        under->SetLocalPosition({150, 0});
        under->SetSize({300, 800});
        under->AddComponent<rt::Image>(Color{240, 200, 40, 255});
        GameObject* o = w.CreateObject("box", root);
        // Off the pixel grid, where rounding and truncating (the renderer's rectangle fills) agree.
        o->SetLocalPosition({10.5f, -0.6f});
        o->SetLocalRotation(k.rotation);
        o->SetSize(k.size);
        o->AddComponent<rt::Image>(k.color, "", k.radius)->outline = k.outline;

        // The reference frame takes the general path. The setting stays on `out` only; the
        // renderers compared with it are new ones that keep their default.
        out.Scene().SetSoftwareShortcuts(false);
        out.Render(w);
        std::vector<Color> reference;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) reference.push_back(out.Pixel(x, y));
        const bool turned = k.rotation != 0;  // the triangles' rims are jagged, even a quarter turn's
        // The rim in pixels: what a turned box may differ on.
        const float rim = std::max(k.size.x + k.size.y, 20.0f) * (k.outline > 0 ? 2 : 1);
        for (bool direct : {true, false}) {
            SCOPED_TRACE(direct ? "written into the pixels" : "copies through the renderer");
            rt::sdl::OffscreenRenderer other{540, 960};
            // Without a pixel target the scene cannot write into the pixels itself, which leaves
            // the copies through the renderer.
            if (!direct) other.Scene().SetTarget(nullptr);
            other.Render(w);
            int differ = 0, inked = 0;
            for (int y = 0; y < 960; ++y)
                for (int x = 0; x < 540; ++x) {
                    const Color a = reference[static_cast<size_t>(y) * 540 + x], b = other.Pixel(x, y);
                    // A pixel differs when some channel is more than 48 apart, so small
                    // differences in antialiasing pass. An upright box may have no more than 4
                    // such pixels in the whole frame.
                    differ += !Near(a, b, 48);
                    inked += !Near(b, kBackground, 4);
                }
            EXPECT_GT(inked, 0);
            EXPECT_LE(differ, turned ? static_cast<int>(rim) : 4) << "of " << inked << " inked pixels";
        }
    }
}

TEST_F(SdlDrawingTest, SavesWhatItDrewAsPng) {
    veltrane::testlog::ExpectLoggedError("could not write /no/such/folder/shot.png");
    Box(canvas, {0, 0}, {200, 200}, kRed, 30);
    out.Render(world);
    const auto path = std::filesystem::temp_directory_path() / "veltrane-offscreen-test.png";
    ASSERT_TRUE(out.SavePng(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
    EXPECT_FALSE(out.SavePng("/no/such/folder/shot.png"));
}

}  // namespace
