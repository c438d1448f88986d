// Redrawing only what changed must leave the same picture as drawing everything: a scene of
// boxes, rounded and rotated ones, texts and a scroll list goes through moves, recolouring,
// new text, a change of drawing order, removals and new objects, and after every change the
// two renderers are compared pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/World.h"
#include "runtime/sdl/OffscreenRenderer.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollList.h"
#include "runtime/ui/Text.h"
#include "tests/runtime_sdl/SdlTestEnv.h"

namespace {

using rt::Color;
using rt::GameObject;

// Holds one world and two renderers that draw it. `partial` carries its picture over from frame to
// frame, while `whole` draws everything anew and serves as the reference.
struct PartialRedrawTest : ::testing::Test {
    static void SetUpTestSuite() { sdltest::UseDummyDrivers(); }
    rt::World world;
    rt::sdl::OffscreenRenderer partial{270, 480}, whole{270, 480};
    GameObject* canvas = world.CreateObject("Canvas");
    void SetUp() override {
        ASSERT_TRUE(partial.Ok() && whole.Ok());
        partial.Scene().SetPartialRedraw(true);
        whole.Scene().SetPartialRedraw(false);
        canvas->SetLocalPosition({540, 960});
        canvas->SetSize({1080, 1920});
    }
    GameObject* Box(GameObject* parent, rt::Vec3 pos, rt::Vec2 size, Color c, float radius = 0) {
        GameObject* o = world.CreateObject("box", parent);
        o->SetLocalPosition(pos);
        o->SetSize(size);
        o->AddComponent<rt::Image>(c, "", radius);
        return o;
    }
    /// Both drawn; the number of pixels that differ.
    int Differences() {
        // Both draw the same state of the world, once per call. `partial` therefore sees exactly
        // one step of change between two frames, and a pixel it fails to repaint stays wrong and
        // shows up in the count.
        partial.Render(world);
        whole.Render(world);
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 270; ++x)
                if (!sdltest::Near(partial.Pixel(x, y), whole.Pixel(x, y), 0)) ++n;
        return n;
    }
};

TEST_F(PartialRedrawTest, EveryKindOfChangeLeavesThePictureADrawingOfEverythingGives) {
    GameObject* board = Box(canvas, {0, 100}, {700, 700}, {210, 180, 140, 255}, 30);
    GameObject* a = Box(board, {-150, 0}, {160, 160}, {220, 30, 30, 255}, 20);
    GameObject* b = Box(board, {-60, 40}, {160, 160}, {30, 60, 220, 255}, 20);
    GameObject* label = world.CreateObject("label", canvas);
    label->SetLocalPosition({0, 700});
    label->SetSize({600, 120});
    auto* text = label->AddComponent<rt::Text>("Score 12", 90.0f);
    GameObject* list = world.CreateObject("list", canvas);
    list->SetLocalPosition({0, -600});
    list->SetSize({800, 300});
    list->AddComponent<rt::ScrollList>();
    GameObject* row = Box(list, {0, 0}, {700, 120}, {90, 160, 90, 255}, 10);
    ASSERT_EQ(Differences(), 0) << "first frame";
    EXPECT_EQ(Differences(), 0) << "nothing changed";

    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"a box moves",
         [&] {
             a->SetLocalPosition({120, -200});
         }},
        {"a box turns and grows",
         [&] {
             b->SetLocalRotation(30), b->SetLocalScale({1.3f, 1.3f, 1});
         }},
        {"a colour changes",
         [&] {
             a->GetComponent<rt::Image>()->color = {240, 200, 20, 255};
         }},
        {"a longer text", [&] { text->text = "Score 12345678"; }},
        {"a shorter text", [&] { text->text = "0"; }},
        {"the drawing order changes",
         [&] {
             a->SetLocalPosition({-60, 40}), a->SetAsLastSibling();
         }},
        {"an object goes", [&] { world.DestroyImmediate(b); }},
        {"an object comes",
         [&] {
             Box(board, {200, 200}, {100, 100}, {30, 30, 30, 255}, 50);
         }},
        {"a row scrolls out of its list",
         [&] {
             row->SetLocalPosition({0, 250});
         }},
        {"a box casts a shadow below it",
         [&] {
             auto* img = a->GetComponent<rt::Image>();
             img->shadowColor = {0, 0, 0, 120}, img->shadowDrop = 40;
         }},
        {"a text takes three lines", [&] { text->text = "1\n2\n3"; }},
        {"a drawn component is switched off", [&] { text->SetEnabled(false); }},
        {"a subtree is switched off", [&] { board->SetActive(false); }},
        {"and on again", [&] { board->SetActive(true); }},
        {"the parent moves everything",
         [&] {
             board->SetLocalPosition({40, 60});
         }},
        // What is under an opaque box is not drawn again; these are not such covers.
        {"a dot moves inside the board's rounded corner",
         [&] {
             Box(board, {-335, 335}, {12, 12}, {250, 250, 250, 255})->SetLocalPosition({-338, 338});
         }},
        {"the board turns translucent and a box on it moves",
         [&] {
             board->GetComponent<rt::Image>()->color = {210, 180, 140, 200};
             a->SetLocalPosition({100, -120});
         }},
        {"a row larger than its list, and a box behind the list moves across its edge",
         [&] {
             row->SetLocalPosition({0, 0}), row->SetSize({1000, 1000});
             Box(canvas, {0, -420}, {80, 80}, {200, 40, 200, 255})->SetSiblingIndex(0);
         }},
        {"the box behind moves on",
         [&] {
             canvas->Child(0)->SetLocalPosition({60, -440});
         }},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(Differences(), 0) << s.what;
    }
    EXPECT_LT(partial.Scene().LastFrame().redrawnShare, 0.9f) << "only part of the picture was drawn again";
}

}  // namespace
