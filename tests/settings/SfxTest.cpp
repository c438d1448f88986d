// Sound effects: every effect plays its own clip once over whatever plays, and values outside
// the tables play nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/headless/TestWorld.h"
#include "settings/SFXController.h"

namespace veltrane {
namespace {

// Plays effects and reads them back from the headless audio's record, where OneShots keeps the
// clip names in the order they were played. MakeController puts an audio source on the object
// unless told not to, assigns the game's clips and steps once so the controller has started. After
// that no further step is needed, because a play call is recorded at once.
std::vector<std::string> OneShots(rt::TestWorld& tw) {
    std::vector<std::string> clips;
    for (auto& c : tw.Audio().calls)
        if (c.what == "oneshot") clips.push_back(c.clip);
    return clips;
}

SFXController* MakeController(rt::TestWorld& tw, bool withOutput = true) {
    auto* obj = tw->CreateObject("Effects");
    if (withOutput) obj->AddComponent<rt::AudioSource>();
    auto* sfx = obj->AddComponent<SFXController>();
    SFXController::UseGameClips(*sfx);
    tw.Step();
    return sfx;
}

TEST(SFXController, EveryEffectPlaysItsClip) {
    rt::TestWorld tw;
    auto* sfx = MakeController(tw);
    // Listed in the order of the enumeration's values: 0 is "sfx_dozen" and 15 is "sfx_achieved".
    // A value inserted in the middle shifts all the later ones, so the clip table and this list
    // have to move with it.
    const std::vector<std::string> expected = {
        "sfx_dozen",
        "sfx_combo",
        "sfx_drop",
        "sfx_invalid",
        "sfx_invitation_received",
        "sfx_invitation_accepted",
        "sfx_invitation_rejected",
        "sfx_invitation_no_response",
        "sfx_invitation_starting",
        "sfx_cancelled",
        "sfx_win",
        "sfx_lose",
        "sfx_draw",
        "sfx_score",
        "sfx_explosion",
        "sfx_achieved",
    };
    for (int v = 0; v < 16; ++v) sfx->PlaySoundFX(static_cast<SoundSFX>(v));
    EXPECT_EQ(OneShots(tw), expected);
}

TEST(SFXController, ValuesOutsideTheTablesPlayNothing) {
    rt::TestWorld tw;
    auto* sfx = MakeController(tw);
    // The first value past the end and the one before the beginning; 0 and 10 below do the same
    // for the numbers, which run from 1 to 9.
    sfx->PlaySoundFX(static_cast<SoundSFX>(16));
    sfx->PlaySoundFX(static_cast<SoundSFX>(-1));
    sfx->PlayNumberSound(0);
    sfx->PlayNumberSound(10);
    sfx->PlayNumberSound(-3);
    EXPECT_TRUE(OneShots(tw).empty());

    for (int n = 1; n <= 9; ++n) sfx->PlayNumberSound(n);
    const auto played = OneShots(tw);
    ASSERT_EQ(played.size(), 9u);
    // Numbers count from 1, so 1 has to give the first clip and not the second.
    EXPECT_EQ(played.front(), "number_1");
    EXPECT_EQ(played.back(), "number_9");
}

TEST(SFXController, TwoEffectsInOneFrameBothPlayOverTheMusic) {
    rt::TestWorld tw;
    auto* sfx = MakeController(tw);
    sfx->PlaySoundFX(SoundSFX::Drop);
    sfx->PlaySoundFX(SoundSFX::Win);
    EXPECT_EQ(OneShots(tw), (std::vector<std::string>{"sfx_drop", "sfx_win"}));
    // A second effect must not cut off the first, nor anything else that is sounding.
    for (auto& c : tw.Audio().calls) EXPECT_NE(c.what, "stop");
}

TEST(SFXController, WithoutAnOutputNothingHappens) {
    rt::TestWorld tw;
    auto* sfx = MakeController(tw, false);
    sfx->PlaySoundFX(SoundSFX::Drop);
    sfx->PlayNumberSound(3);
    // Looks at the whole record rather than the one-shots, so no other kind of call may appear
    // either.
    EXPECT_TRUE(tw.Audio().calls.empty());
}

TEST(SFXController, AnOutputRemovedLaterReadsAsNone) {
    rt::TestWorld other;
    auto* withOutput = MakeController(other);
    // The controller has already started with this source present. If it kept a plain pointer from
    // then, the next call would reach a destroyed object.
    other->DestroyImmediate(withOutput->Object()->GetComponent<rt::AudioSource>());
    withOutput->PlaySoundFX(SoundSFX::Drop);
    EXPECT_TRUE(OneShots(other).empty());
}

}  // namespace
}  // namespace veltrane
