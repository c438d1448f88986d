#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Log.h"
#include "runtime/World.h"
#include "runtime/sdl/OffscreenRenderer.h"
#include "runtime/ui/Image.h"
#include "tests/runtime_sdl/SdlTestEnv.h"
#include "tests/support/LoggedErrors.h"

namespace {

using rt::Color;
namespace fs = std::filesystem;

constexpr Color kBackground{250, 243, 228, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kGreen{0, 200, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};

::testing::AssertionResult PixelIs(const rt::sdl::OffscreenRenderer& r, int x, int y, Color want) {
    return sdltest::PixelIs(r, x, y, want, 8);
}

/// A PNG of w x h pixels: the left half `left`, the right half `right`.
void WritePng(const fs::path& path, int w, int h, Color left, Color right) {
    // In this format the bytes lie in memory as R, G, B, A on any byte order, which is what the
    // byte-wise writes below rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = x < w / 2 ? left : right;
            // Rows are `pitch` bytes apart, which may be more than w * 4.
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    // The ASSERT_ macros return from the function they stand in, so this helper has to return
    // void.
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// 540 x 960 target: a unit is half a pixel. The image's box is centred on pixel (270, 480).
struct SdlFileSpriteTest : ::testing::Test {
    static void SetUpTestSuite() { sdltest::UseDummyDrivers(); }
    // The process id keeps test runs that go on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("veltrane-file-sprite-" + std::to_string(getpid()));
    rt::World world;
    rt::sdl::OffscreenRenderer out{540, 960};
    rt::Image* image = nullptr;

    void SetUp() override {
        ASSERT_TRUE(out.Ok());
        fs::create_directories(dir);
        rt::GameObject* o = world.CreateObject("picture");
        o->SetLocalPosition({540, 960});
        o->SetSize({400, 400});
        image = o->AddComponent<rt::Image>(kWhite);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Only sets the size and the sprite name; the file matters at the next Render. The "file:"
    // prefix marks the rest of the name as a path.
    void Show(const fs::path& p, rt::Vec2 box = {400, 400}) {
        image->Object()->SetSize(box);
        image->sprite = "file:" + p.string();
    }
};

TEST_F(SdlFileSpriteTest, PictureIsFittedIntoTheBoxKeepingItsShape) {
    const fs::path png = dir / "result.png";
    // The smaller of the two ratios decides the size. The 400 x 400 box is 200 x 200 pixels, so
    // the picture becomes 200 x 100 and fills rows 430 to 530. In the 200 x 400 box, 100 pixels
    // wide, it becomes 100 x 50.
    WritePng(png, 40, 20, kRed, kBlue);  // twice as wide as tall
    struct Case {
        rt::Vec2 box;     // units
        int left, right;  // the picture's pixel columns
        int top, bottom;  // and rows
    };
    // A square box: bars above and below. A wide box: bars left and right.
    for (const Case& k : {Case{{400, 400}, 170, 370, 430, 530}, Case{{800, 200}, 170, 370, 430, 530},
                          Case{{200, 400}, 220, 320, 455, 505}}) {
        SCOPED_TRACE(testing::Message() << "box " << k.box.x << " x " << k.box.y);
        Show(png, k.box);
        out.Render(world);
        const int midY = (k.top + k.bottom) / 2;
        EXPECT_TRUE(PixelIs(out, k.left + 4, midY, kRed));
        EXPECT_TRUE(PixelIs(out, k.right - 4, midY, kBlue));
        // Two opposite corners, to show that the picture fills its rectangle right into them.
        EXPECT_TRUE(PixelIs(out, k.left + 4, k.top + 3, kRed));
        EXPECT_TRUE(PixelIs(out, k.right - 4, k.bottom - 3, kBlue));
        EXPECT_TRUE(PixelIs(out, k.left - 4, midY, kBackground));
        EXPECT_TRUE(PixelIs(out, k.right + 4, midY, kBackground));
        EXPECT_TRUE(PixelIs(out, 270, k.top - 4, kBackground));
        EXPECT_TRUE(PixelIs(out, 270, k.bottom + 4, kBackground));
    }
}

TEST_F(SdlFileSpriteTest, ImageColourTintsThePictureAndOverrideSpriteShowsIt) {
    const fs::path png = dir / "shot.png";
    WritePng(png, 20, 20, kWhite, kBlue);
    // A name that draws a shape of its own, so the test fails if the override does not win.
    image->sprite = "star";
    image->overrideSprite = "file:" + png.string();
    image->color = Color{255, 128, 0, 255};
    out.Render(world);
    // Each channel is multiplied: 255 * 128 / 255 = 128 for green. The blue half has only a blue
    // channel, and the tint's is 0, so black remains.
    EXPECT_TRUE(PixelIs(out, 200, 480, Color{255, 128, 0, 255}));  // white times the tint
    EXPECT_TRUE(PixelIs(out, 340, 480, Color{0, 0, 0, 255}));      // blue has nothing the tint keeps
}

TEST_F(SdlFileSpriteTest, RewrittenFileIsLoadedAgain) {
    const fs::path png = dir / "result.png";
    WritePng(png, 40, 20, kRed, kBlue);
    Show(png);
    out.Render(world);
    EXPECT_TRUE(PixelIs(out, 200, 480, kRed));
    // The 2:1 picture starts at row 430, so row 400 is still an empty bar.
    EXPECT_TRUE(PixelIs(out, 270, 400, kBackground));

    const auto before = fs::file_size(png);
    WritePng(png, 30, 30, kGreen, kGreen);  // a new screenshot under the same name
    // With different sizes the two versions can be told apart even if both writes get the same
    // time stamp.
    ASSERT_NE(fs::file_size(png), before);
    out.Render(world);
    EXPECT_TRUE(PixelIs(out, 200, 480, kGreen));
    EXPECT_TRUE(PixelIs(out, 270, 400, kGreen));  // square now: no bars
    // The new picture has to take the place of the old one's texture, not be kept beside it.
    EXPECT_EQ(out.Scene().Files().TextureCount(), 1u);
}

TEST_F(SdlFileSpriteTest, DamagedOrMissingFileDrawsThePlainBoxAndLogsOnce) {
    veltrane::testlog::ExpectLoggedError("could not be loaded");
    veltrane::testlog::ExpectLoggedError("picture not found");
    const fs::path damaged = dir / "damaged.png";
    std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\n this is not the rest of a picture";
    for (const fs::path& p : {damaged, dir / "missing.png"}) {
        SCOPED_TRACE(p.filename().string());
        std::vector<std::string> lines;
        auto old = rt::Log::SetSink([&](bool, std::string_view l) { lines.emplace_back(l); });
        Show(p);
        image->color = kGreen;
        out.Render(world);
        out.Render(world);
        rt::Log::SetSink(old);
        EXPECT_TRUE(PixelIs(out, 270, 480, kGreen));
        EXPECT_TRUE(PixelIs(out, 180, 390, kGreen));  // the whole box, not a picture's shape
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(p.filename().string()), std::string::npos) << lines[0];
    }
}

}  // namespace
