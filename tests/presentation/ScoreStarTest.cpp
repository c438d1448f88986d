/*
 * Checks what happens when a ScoreStar is marked achieved: its face appears, particles burst, the
 * Rotate flag goes up and the score clip plays. Each case builds a fresh world with a sound object
 * and a star nested three levels below Top, then switches the star on and off again.
 */
#include <gtest/gtest.h>

#include "presentation/score/ScoreStar.h"
#include "runtime/headless/TestWorld.h"
#include "settings/SFXController.h"

namespace {

using veltrane::ScoreStar;

TEST(ScoreStarTest, BurstsUnderItsGreatGrandparentSpinsAndPlaysTheScoreSound) {
    struct Case {
        int min, max;
        size_t particles;
    };
    // Equal minimum and maximum fix the particle count, at 4 and at 0; with no particles the spin
    // and the sound must still come.
    for (const Case& c : {Case{4, 4, 4}, Case{0, 0, 0}}) {
        rt::TestWorld tw;
        tw->BeginBuild();
        rt::GameObject* sound = tw->CreateObject("Sound");
        sound->AddComponent<rt::AudioSource>();
        auto* sfx = sound->AddComponent<veltrane::SFXController>();
        sfx->score = rt::MakeClip("score");
        rt::GameObject* top = tw->CreateObject("Top");
        rt::GameObject* mid = tw->CreateObject("Mid", tw->CreateObject("Card", top));
        // This offset puts the star at world x 30, so sparks left at Top's origin would fail the
        // position check.
        mid->SetLocalPosition({30, 40, 0});
        rt::GameObject* starObj = tw->CreateObject("Star", mid);
        rt::GameObject* face = tw->CreateObject("Face", starObj);
        auto* animator = starObj->AddComponent<rt::Animator>();
        animator->AddState("Spin", {0.5f, false, nullptr});
        auto* star = starObj->AddComponent<ScoreStar>();
        star->minParticleCount = c.min;
        star->maxParticleCount = c.max;
        star->myParticle = rt::MakeTemplate("Spark", [](rt::GameObject&) {});
        tw->EndBuild();
        EXPECT_FALSE(face->ActiveSelf());

        star->SetAchived(true);
        EXPECT_TRUE(face->ActiveSelf());
        size_t sparks = 0;
        // Only direct children of Top are counted, so sparks attached to the star or its parents
        // would be missed.
        for (auto* o : top->Children())
            if (o->Name() == "Spark") {
                ++sparks;
                EXPECT_FLOAT_EQ(o->WorldPosition().x, 30);
            }
        EXPECT_EQ(sparks, c.particles);
        EXPECT_TRUE(animator->GetBool("Rotate"));
        ASSERT_FALSE(tw.Audio().calls.empty());
        EXPECT_EQ(tw.Audio().calls.back().clip, "score");
        // Advancing by the 0.5 given to the Spin state is enough for Rotate to be cleared.
        tw.Advance(0.5);
        EXPECT_FALSE(animator->GetBool("Rotate"));

        star->SetAchived(false);
        EXPECT_FALSE(face->ActiveSelf());
    }
}

}  // namespace
