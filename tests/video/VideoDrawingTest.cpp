// A VideoPlayer on an object is drawn with the picture due now, in its box keeping its shape;
// under a canvas drawn on top of everything the controls cover the picture, and through the
// camera the picture takes its place in the tree's order.
#include "runtime/VideoPlayer.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/sdl/FilmPlatform.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "tests/runtime_sdl/SdlTestEnv.h"
#include "tests/video/VideoFixture.h"

namespace videotest {
namespace {

class VideoDrawingTest : public VideoFixture {
protected:
    void SetUp() override {
        VideoFixture::SetUp();
        sdltest::UseDummyDrivers();
        tw->SetPlatform(std::make_shared<rt::sdl::FilmPlatform>());
        rt::GameObject* root = tw->CreateObject("Canvas");
        root->SetLocalPosition({540, 960, 0});
        root->SetSize({1080, 1920});
        canvas = root->AddComponent<rt::Canvas>();
        rt::GameObject* bg = tw->CreateObject("Background", root);
        bg->SetSize({1080, 1920});
        bg->AddComponent<rt::Image>(kBackdrop);
        canvas->backdrop = bg;
        // A control drawn before the picture in the tree, over the middle of its box.
        rt::GameObject* control = tw->CreateObject("Control", root);
        control->SetSize({200, 200});
        control->AddComponent<rt::Image>(kControl);
        rt::GameObject* screen = tw->CreateObject("Video", root);
        screen->SetSize({540, 1920});
        player = screen->AddComponent<rt::VideoPlayer>();
        player->path = kVideo;
    }
    rt::TestWorld tw;
    rt::sdl::OffscreenRenderer out{216, 384};
    rt::Canvas* canvas = nullptr;
    rt::VideoPlayer* player = nullptr;
    static constexpr rt::Color kBackdrop{10, 20, 200, 255};
    static constexpr rt::Color kControl{230, 20, 20, 255};
};

TEST_F(VideoDrawingTest, ThePictureShowsInItsBoxUnderOrAmongTheControls) {
    ASSERT_TRUE(out.Ok());
    ASSERT_TRUE(player->Prepare());
    out.Render(tw.world());
    EXPECT_TRUE(sdltest::PixelIs(out, 108, 120, kBackdrop, 8)) << "no picture before it plays";

    player->Play();
    tw.Advance(3);
    ASSERT_TRUE(player->IsPlaying());
    ASSERT_NE(player->Playback()->CurrentFrame(), nullptr);
    out.Render(tw.world());
    // The 9:16 film fills the width of its tall box: 108 × 192 pixels, centred.
    EXPECT_FALSE(sdltest::PixelIs(out, 108, 120, kBackdrop, 40)) << "the picture is drawn";
    EXPECT_TRUE(sdltest::PixelIs(out, 108, 60, kBackdrop, 8)) << "above the picture, its box stays clear";
    EXPECT_TRUE(sdltest::PixelIs(out, 20, 192, kBackdrop, 8)) << "beside it too";
    EXPECT_TRUE(sdltest::PixelIs(out, 108, 192, kControl, 8)) << "on top of everything: the control covers it";

    canvas->renderMode = rt::RenderMode::Camera;
    out.Render(tw.world());
    EXPECT_FALSE(sdltest::PixelIs(out, 108, 192, kControl, 40)) << "through the camera: in the tree's order";
}

}  // namespace
}  // namespace videotest
