// The scene's fingerprint tells every change of the picture from none, each drawn component
// saying its own look: the kit's, and one of the game's own.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/Look.h"
#include "runtime/World.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/SceneFingerprint.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/TextInput.h"

namespace {

// A component the kit does not know, drawing a gauge of its own.
struct Gauge : rt::Component {
    float level = 0;
    bool AddLook(rt::LookHash& h, rt::LookReach&) const override {
        h.Int(100), h.Float(level);
        return true;
    }
};
// One that draws nothing.
struct Counter : rt::Component {
    int count = 0;
};

TEST(SceneFingerprintTest, EveryChangeOfThePictureChangesItAndNothingElseDoes) {
    rt::World world;
    rt::GameObject* root = world.CreateObject("root");
    rt::GameObject* box = world.CreateObject("box", root);
    auto* image = box->AddComponent<rt::Image>(rt::Color{10, 20, 30, 255});
    auto* text = world.CreateObject("label", root)->AddComponent<rt::Text>("12", 40.0f);
    auto* slider = world.CreateObject("slider", root)->AddComponent<rt::Slider>();
    auto* input = world.CreateObject("field", root)->AddComponent<rt::TextInput>();
    auto* gauge = world.CreateObject("gauge", root)->AddComponent<Gauge>();
    auto* counter = box->AddComponent<Counter>();

    rt::SceneWalk walk;
    walk.Take(world);
    EXPECT_EQ(walk.Fingerprint(), rt::SceneFingerprint(world));
    ASSERT_EQ(walk.Items().size(), 5u) << "the drawn objects, in drawing order";
    EXPECT_EQ(walk.Items()[0].object, box);
    EXPECT_TRUE(walk.Items()[3].reach.caret);
    EXPECT_GE(walk.Items()[1].reach.halfHeight, 30.0f) << "a text may stand taller than its box";

    const struct {
        const char* what;
        std::function<void()> change;
        bool shows;
    } steps[] = {
        {"nothing", [] {}, false},
        {"a counter that draws nothing", [&] { counter->count = 5; }, false},
        {"a colour",
         [&] {
             image->color = {10, 20, 31, 255};
         },
         true},
        {"a sprite", [&] { image->overrideSprite = "star"; }, true},
        {"a text", [&] { text->text = "13"; }, true},
        {"a slider's value", [&] { slider->SetValue(0.5f); }, true},
        {"a field's text", [&] { input->text = "ab"; }, true},
        {"the game's own gauge", [&] { gauge->level = 0.25f; }, true},
        {"an image switched off", [&] { image->SetEnabled(false); }, true},
        {"a box moved",
         [&] {
             box->SetLocalPosition({3, 0, 0});
         },
         true},
        {"a box resized",
         [&] {
             box->SetSize({20, 20});
         },
         true},
        {"a subtree switched off", [&] { box->SetActive(false); }, true},
    };
    for (const auto& s : steps) {
        const uint64_t before = rt::SceneFingerprint(world);
        s.change();
        EXPECT_EQ(rt::SceneFingerprint(world) != before, s.shows) << s.what;
    }
}

}  // namespace
