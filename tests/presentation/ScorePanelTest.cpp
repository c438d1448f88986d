/*
 * Checks how ScorePanel moves from one score to the next in its two modes: counting up inside one
 * number, or exchanging two numbers by scale. The fixture builds a root with two text objects and
 * leaves the panel resting on 10. Tests then call UpdateScore or DisplayValue, step the world
 * frame by frame, and read the texts, the scales and the updating flag. In both modes the
 * animation lasts half a second and ends with the value in the first number.
 */
#include <gtest/gtest.h>

#include "presentation/score/ScorePanel.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Text.h"

namespace {

using veltrane::ScorePanel;

struct ScorePanelTest : ::testing::Test {
    rt::TestWorld tw;
    rt::GameObject* root = tw->CreateObject("Score");
    // Number uses tw and root, so both must be declared above the members it initialises.
    rt::GameObject* one = Number("Score1");
    rt::GameObject* two = Number("Score2");
    ScorePanel* panel = nullptr;

    rt::GameObject* Number(const char* name) {
        rt::GameObject* o = tw->CreateObject(name, root);
        o->AddComponent<rt::Text>();
        return o;
    }
    void SetUp() override {
        // The two texts are handed over before EndBuild, and DisplayValue runs after it, so each
        // test begins from a resting 10.
        tw->BeginBuild();
        panel = root->AddComponent<ScorePanel>();
        panel->score1 = one;
        panel->score2 = two;
        tw->EndBuild();
        panel->DisplayValue(10);
    }
    std::string Shown(rt::GameObject* o) { return o->GetComponent<rt::Text>()->text; }
};

// The two-number exchange, one switch away from the counting number.
struct ScoreExchangeTest : ScorePanelTest {
    // The base SetUp has to run first, because panel is null until then.
    void SetUp() override {
        ScorePanelTest::SetUp();
        panel->countUp = false;
    }
};

TEST_F(ScorePanelTest, IncreaseCountsUpInOneNumberWithNothingDrawnOverIt) {
    panel->UpdateScore(250);
    int64_t last = 10;
    int frames = 0;
    // The limit of 100 frames keeps a count that never finishes from hanging the test.
    while (panel->updating && frames < 100) {
        tw.Step(1);
        ++frames;
        // Only one number is in view at any time: the incoming one stays out of sight.
        EXPECT_EQ(two->LocalScale(), panel->smallVector) << frames;
        const int64_t shown = std::stoll(Shown(one));
        EXPECT_GE(shown, last) << frames;
        EXPECT_LE(shown, 250) << frames;
        last = shown;
    }
    // At 60 frames a second the half second is about 30 frames, so a jump straight to 250 would
    // fail here.
    EXPECT_GT(frames, 20);  // it counts, over the half second
    EXPECT_EQ(Shown(one), "250");
    EXPECT_EQ(one->LocalScale(), panel->largeVector);
    EXPECT_EQ(panel->oldValue, 250);
}

TEST_F(ScorePanelTest, RiseDuringACountCarriesOnFromTheNumberShown) {
    panel->UpdateScore(100);
    tw.Step(15);
    const int64_t midway = std::stoll(Shown(one));
    EXPECT_GT(midway, 10);
    EXPECT_LT(midway, 100);
    panel->UpdateScore(400);
    tw.Step(1);
    EXPECT_GE(std::stoll(Shown(one)), midway);  // never back down
    // About 0.57 seconds have passed since the first rise but only 0.32 since the second, so this
    // holds only if the second rise keeps the running clock.
    tw.Advance(0.3);
    EXPECT_FALSE(panel->updating);
    EXPECT_EQ(Shown(one), "400");
}

TEST_F(ScoreExchangeTest, IncreaseExchangesTheNumbersAndRestsOnTheNewValue) {
    panel->UpdateScore(25);
    EXPECT_EQ(Shown(two), "25");
    EXPECT_EQ(Shown(one), "10");
    tw.Step(15);  // a quarter second: halfway
    EXPECT_NEAR(one->LocalScale().x, 0.5f, 0.02f);
    EXPECT_NEAR(two->LocalScale().x, 0.5f, 0.02f);
    EXPECT_TRUE(panel->updating);
    tw.Advance(0.26);
    EXPECT_FALSE(panel->updating);
    // At the end the first number takes over the new value at full scale and the second shrinks
    // out of sight, ready for the next exchange.
    EXPECT_EQ(Shown(one), "25");
    EXPECT_EQ(one->LocalScale(), panel->largeVector);
    EXPECT_EQ(two->LocalScale(), panel->smallVector);
    EXPECT_EQ(panel->oldValue, 25);
    EXPECT_EQ(panel->t, 0);
}

TEST_F(ScoreExchangeTest, ValuesNotAboveTheRestingOneChangeNothing) {
    // The equal value 10 is included: only a strictly greater score starts an animation.
    for (int64_t v : {10, 3, -5}) {
        panel->UpdateScore(v);
        EXPECT_FALSE(panel->updating) << v;
        EXPECT_EQ(Shown(two), "") << v;
    }
}

TEST_F(ScoreExchangeTest, SecondIncreaseReplacesTheIncomingNumberWithoutRestarting) {
    panel->UpdateScore(20);
    tw.Step(15);
    panel->UpdateScore(40);
    EXPECT_EQ(Shown(two), "40");
    // 15 and 14 frames make 29 of the 30; the two steps below pass the end.
    tw.Step(14);  // the first animation's remaining time, less one frame
    EXPECT_TRUE(panel->updating);
    tw.Step(2);
    EXPECT_FALSE(panel->updating);
    EXPECT_EQ(Shown(one), "40");
    EXPECT_EQ(panel->oldValue, 40);
}

TEST_F(ScoreExchangeTest, LongFrameEndsTheAnimationAtOnce) {
    panel->UpdateScore(99);
    // Through the arrow this is a single world frame of 0.8 seconds, longer than the whole
    // animation, whereas tw.Step takes a number of frames.
    tw->Step(0.8f);
    EXPECT_FALSE(panel->updating);
    EXPECT_EQ(Shown(one), "99");
    EXPECT_EQ(one->LocalScale(), panel->largeVector);
}

TEST_F(ScoreExchangeTest, DisplayValueDuringAnIncreaseShowsAtOnceAndTheAnimationEndsOnIt) {
    panel->UpdateScore(50);
    tw.Step(10);
    // 7 also replaces the animation's target; otherwise the first number would end on 50.
    panel->DisplayValue(7);
    EXPECT_EQ(Shown(one), "7");
    EXPECT_TRUE(panel->updating);
    tw.Step(1);
    EXPECT_LT(one->LocalScale().x, 1.0f);  // the exchange runs on
    tw.Advance(0.4);
    EXPECT_FALSE(panel->updating);
    EXPECT_EQ(Shown(one), "7");
    EXPECT_EQ(panel->oldValue, 7);
}

}  // namespace
