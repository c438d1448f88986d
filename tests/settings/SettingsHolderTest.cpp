// The settings store: defaults at first start, stored values, the night toggle, and the
// sliders and audio outputs that follow the volumes.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/PreferenceStore.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Slider.h"
#include "settings/SettingsChannels.h"
#include "settings/SettingsHolder.h"
#include "settings/VolumeController.h"
#include "settings/VolumeSliderScript.h"

namespace veltrane {
namespace {

// Follows the settings from the preference store to the holder and on to sliders and audio
// outputs. The holder loads during its first step and announces both volumes, so stored values
// have to be in place before MakeHolder or MakeVolumeScreen runs. Its volume setters and the night
// toggle write to the store, and Reloaded opens a second store on the same file to show what has
// really reached the disk. A moved slider stores its value at once, while the other slider and the
// output of the same item catch up on the next step.
SettingsHolder* MakeHolder(rt::TestWorld& tw) {
    auto* holder = tw->CreateObject("Settings")->AddComponent<SettingsHolder>();
    tw.Step();
    return holder;
}

/// What a later run of the game would read from the store's file.
rt::PreferenceStore Reloaded(rt::TestWorld& tw) { return rt::PreferenceStore(tw.DataDir() + "/preferences.json"); }

TEST(SettingsHolder, FirstStartWritesAndFlushesTheDefaults) {
    rt::TestWorld tw;
    auto* holder = MakeHolder(tw);
    EXPECT_FALSE(holder->NightEnabled());
    EXPECT_FLOAT_EQ(holder->musicVolume, holder->defaultVolume);
    EXPECT_FLOAT_EQ(holder->soundVolume, holder->defaultVolume);
    EXPECT_NE(holder->musicString, holder->soundString);
    EXPECT_GT(holder->defaultVolume, 0.0f);
    EXPECT_LE(holder->defaultVolume, 1.0f);

    auto stored = Reloaded(tw);
    EXPECT_FLOAT_EQ(stored.GetFloat(holder->musicString, -1), holder->defaultVolume);
    EXPECT_FLOAT_EQ(stored.GetFloat(holder->soundString, -1), holder->defaultVolume);
    ASSERT_TRUE(stored.HasKey("nightEnabled"));
    EXPECT_EQ(stored.GetInt("nightEnabled", -1), 0);
}

TEST(SettingsHolder, StoredValuesAreUsedAsTheyAre) {
    struct Case {
        float music, sound;
        int night;
        bool nightOn;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 0.0f, 0, false}, {0.25f, 1.0f, 1, true}, {0.5f, 0.0f, 5, true}}) {
        SCOPED_TRACE(c.night);
        rt::TestWorld tw;
        tw.Prefs().SetFloat("musicVolume", c.music);
        tw.Prefs().SetFloat("soundVolume", c.sound);
        tw.Prefs().SetInt("nightEnabled", c.night);
        auto* holder = MakeHolder(tw);
        EXPECT_FLOAT_EQ(holder->musicVolume, c.music);
        EXPECT_FLOAT_EQ(holder->soundVolume, c.sound);
        EXPECT_EQ(holder->NightEnabled(), c.nightOn);
        EXPECT_EQ(tw.Prefs().GetInt("nightEnabled"), c.night) << "a stored flag is not rewritten";
    }
}

TEST(SettingsHolder, LoadingAnnouncesBothVolumes) {
    rt::TestWorld tw;
    tw.Prefs().SetFloat("musicVolume", 0.3f);
    auto* holder = tw->CreateObject("Settings")->AddComponent<SettingsHolder>();
    std::vector<float> music, sound;
    auto m = SettingsChannels::Of(tw).Volume(VolumeItem::Music).Subscribe([&](float v) { music.push_back(v); });
    auto s = SettingsChannels::Of(tw).Volume(VolumeItem::Sound).Subscribe([&](float v) { sound.push_back(v); });
    tw.Step();
    EXPECT_EQ(music, std::vector<float>{0.3f});
    EXPECT_EQ(sound, std::vector<float>{holder->defaultVolume});
}

TEST(SettingsHolder, ToggleNightAnnouncesAndStoresEachValue) {
    rt::TestWorld tw;
    auto* holder = MakeHolder(tw);
    std::vector<bool> raised;
    auto sub = SettingsChannels::Of(tw).Night().Subscribe([&](bool on) { raised.push_back(on); });
    holder->ToggleNight();
    EXPECT_EQ(tw.Prefs().GetInt("nightEnabled"), 1);
    EXPECT_TRUE(holder->NightEnabled());
    holder->ToggleNight();
    EXPECT_EQ(tw.Prefs().GetInt("nightEnabled"), 0);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));

    // The direct setter writes nothing, but the followers hear it; the same value again is no change.
    holder->SetNight(true);
    holder->SetNight(true);
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(tw.Prefs().GetInt("nightEnabled"), 0);
}

TEST(SettingsHolder, SettingTheSameVolumeAnnouncesAndWritesAgain) {
    rt::TestWorld tw;
    auto* holder = MakeHolder(tw);
    int raised = 0;
    auto sub = SettingsChannels::Of(tw).Volume(VolumeItem::Sound).Subscribe([&](float) { ++raised; });
    holder->SetSoundVolume(0.4f);
    tw.Prefs().DeleteKey("soundVolume");  // proves the second call writes
    holder->SetSoundVolume(0.4f);
    EXPECT_EQ(raised, 2);
    EXPECT_FLOAT_EQ(Reloaded(tw).GetFloat("soundVolume", -1), 0.4f);
}

TEST(SettingsHolder, ASecondHolderDestroysItselfAndTheFirstSurvives) {
    rt::TestWorld tw;
    tw->RegisterScreen("A", [](rt::World& w) { w.CreateObject("Settings")->AddComponent<SettingsHolder>(); });
    tw->RegisterScreen("B", [](rt::World& w) { w.CreateObject("Settings")->AddComponent<SettingsHolder>(); });
    tw->LoadScreenNow("A");
    rt::Ref<SettingsHolder> first = SettingsHolder::Instance(tw);
    tw.Step();
    first->SetMusicVolume(0.1f);
    tw->LoadScreen("B");
    tw.Step(2);
    EXPECT_TRUE(first);
    EXPECT_EQ(SettingsHolder::Instance(tw).Get(), first.Get());
    int holders = 0;
    tw->ForEachObject([&](rt::GameObject* o) { holders += o->GetComponent<SettingsHolder>() != nullptr; });
    EXPECT_EQ(holders, 1);
    EXPECT_FLOAT_EQ(first->musicVolume, 0.1f);
}

// A settings panel with two music sliders and a music output following the volume.
struct VolumeScreen {
    // Borrowed pointers: the objects belong to the world, which has to outlive this struct.
    rt::Slider* sliderA;
    rt::Slider* sliderB;
    rt::Slider* soundSlider;
    rt::AudioSource* music;
    rt::AudioSource* sound;
};

rt::Slider* MakeSlider(rt::TestWorld& tw, const char* name, VolumeItem item) {
    auto* obj = tw->CreateObject(name);
    auto* slider = obj->AddComponent<rt::Slider>();
    // The item is chosen after the component is added but before the first step, when the script
    // takes its starting value.
    obj->AddComponent<VolumeSliderScript>()->volumeItem = item;
    return slider;
}

rt::AudioSource* MakeOutput(rt::TestWorld& tw, const char* name, VolumeItem item) {
    auto* obj = tw->CreateObject(name);
    auto* source = obj->AddComponent<rt::AudioSource>();
    obj->AddComponent<VolumeController>()->volumeItem = item;
    return source;
}

VolumeScreen MakeVolumeScreen(rt::TestWorld& tw) {
    tw->CreateObject("Settings")->AddComponent<SettingsHolder>();
    // Braced initialisers are evaluated from left to right, so the objects are created in the
    // order of the fields.
    VolumeScreen s{MakeSlider(tw, "A", VolumeItem::Music), MakeSlider(tw, "B", VolumeItem::Music),
                   MakeSlider(tw, "Sound", VolumeItem::Sound), MakeOutput(tw, "Music", VolumeItem::Music),
                   MakeOutput(tw, "Effects", VolumeItem::Sound)};
    tw.Step();
    return s;
}

TEST(VolumeControls, SlidersAndOutputsStartAtTheStoredVolumes) {
    rt::TestWorld tw;
    // Zero is the telling value: a control that took it for "nothing stored" would show the
    // default.
    tw.Prefs().SetFloat("musicVolume", 0.0f);
    tw.Prefs().SetFloat("soundVolume", 0.6f);
    auto s = MakeVolumeScreen(tw);
    EXPECT_FLOAT_EQ(s.sliderA->Value(), 0.0f);
    EXPECT_FLOAT_EQ(s.soundSlider->Value(), 0.6f);
    EXPECT_FLOAT_EQ(s.music->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(s.sound->Volume(), 0.6f);
}

TEST(VolumeControls, AMovedSliderIsStoredAndFollowedAtOnce) {
    rt::TestWorld tw;
    auto s = MakeVolumeScreen(tw);
    tw.Audio().calls.clear();

    s.sliderA->SetValue(0.3f);
    EXPECT_FLOAT_EQ(Reloaded(tw).GetFloat("musicVolume", -1), 0.3f) << "stored and flushed on the change";
    EXPECT_FLOAT_EQ(s.sliderB->Value(), 0.3f) << "the other slider moves in the same frame";
    EXPECT_FLOAT_EQ(s.music->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(s.sound->Volume(), 0.8f) << "the other item is left alone";
    EXPECT_FLOAT_EQ(s.soundSlider->Value(), 0.8f);
    ASSERT_EQ(tw.Audio().calls.size(), 1u);
    EXPECT_EQ(tw.Audio().calls[0].what, "volume");
    EXPECT_FLOAT_EQ(tw.Audio().calls[0].volume, 0.3f);

    // Following a change is not a movement: the follower slider stores nothing.
    tw.Prefs().DeleteKey("musicVolume");
    tw.Step();
    EXPECT_FALSE(tw.Prefs().HasKey("musicVolume"));
}

TEST(VolumeControls, AnItemOutsideTheTwoDoesNothing) {
    rt::TestWorld tw;
    auto s = MakeVolumeScreen(tw);
    // 7 is neither Music nor Sound, so this output has no volume to follow.
    auto* odd = MakeOutput(tw, "Odd", static_cast<VolumeItem>(7));
    // Different from the default of 0.8, so an output that wrongly followed either volume would
    // show it.
    odd->SetVolume(0.5f);
    auto* oddSlider = MakeSlider(tw, "OddSlider", static_cast<VolumeItem>(7));
    tw.Step(2);
    // Moving the odd slider must not reach either real volume; both are checked to be still at
    // 0.8.
    oddSlider->SetValue(0.1f);
    tw.Step();
    EXPECT_FLOAT_EQ(odd->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(s.music->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(s.sound->Volume(), 0.8f);
}

}  // namespace
}  // namespace veltrane
