/*
 * Runs tweens on one object in a headless world and checks values part way, at the end and after
 * the target is destroyed. Time passes only through Advance and Step, and each tween writes to its
 * target as frames go by. End values are compared exactly, values under way mostly within a
 * tolerance.
 */
#include <gtest/gtest.h>

#include "runtime/headless/TestWorld.h"

namespace {

struct TweenTest : ::testing::Test {
    rt::TestWorld tw;
    rt::GameObject* obj = tw->CreateObject("o");
    rt::TweenManager& tweens = tw->Tweens();
};

TEST_F(TweenTest, EaseOutQuadCurveAndExactEnd) {
    bool done = false;
    tweens.MoveLocal(obj, {100, 0, 0}, 1.0f).OnComplete([&] { done = true; });
    tw.Advance(0.5);
    // Ease-out quad is 1 - (1 - t)², so t = 0.5 gives 0.75, or 75 of 100.
    EXPECT_NEAR(obj->LocalPosition().x, 75.0f, 0.5f) << "ease-out quad is at 3/4 half way";
    EXPECT_FALSE(done);
    tw.Advance(0.5);
    EXPECT_EQ(obj->LocalPosition().x, 100.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, EndValuesOfEveryKind) {
    obj->SetLocalRotation(10);
    tweens.Scale(obj, 2.0f, 0.3f);
    tweens.Rotate(obj, -360, 0.3f, rt::RotateMode::Beyond);
    rt::Color c{255, 0, 0, 255};
    tweens.ColorTo(
        obj, [&] { return c; }, [&](rt::Color v) { c = v; }, rt::Color{0, 0, 255, 0}, 0.3f);
    float f = 0;
    tweens
        .Float(
            obj, [&] { return f; }, [&](float v) { f = v; }, 7.5f, 0.3f)
        .SetEase(rt::Ease::Linear);
    tw.Advance(0.15);
    // The short way from 10 to -360 is 10 degrees and would stay near 0; Beyond turns through all
    // 370.
    EXPECT_LT(obj->LocalRotation(), -100) << "a full turn goes the long way";
    EXPECT_NEAR(f, 3.75f, 0.2f);
    // The total is now 0.35 s, past the 0.3 s length, so each tween has written its end value.
    tw.Advance(0.2);
    EXPECT_EQ(obj->LocalScale(), (rt::Vec3{2, 2, 2}));
    EXPECT_EQ(obj->LocalRotation(), -360);
    EXPECT_EQ(c, (rt::Color{0, 0, 255, 0}));
    EXPECT_EQ(f, 7.5f);
}

TEST_F(TweenTest, ShortestRotationTurnsTheShortWay) {
    obj->SetLocalRotation(350);
    tweens.Rotate(obj, 10, 0.2f);
    tw.Advance(0.1);
    // The short way from 350 to 10 is 20 degrees upwards through 360; the long way would fall
    // below 350. The end is still stored as 10, not 370.
    EXPECT_GT(obj->LocalRotation(), 350);
    tw.Advance(0.2);
    EXPECT_EQ(obj->LocalRotation(), 10);
}

TEST_F(TweenTest, PunchEndsExactlyAtRestAndSnaps) {
    obj->SetLocalPosition({5, 7, 0});
    tweens.PunchPosition(obj, {0, 10, 0}, 0.3f, 10, 1).SetSnapping(true);
    bool moved = false;
    // 17 frames are 0.283 s, just short of the 0.3 s length, so every check falls while the punch
    // is running.
    for (int i = 0; i < 17; ++i) {
        tw.Step();
        const rt::Vec3 p = obj->LocalPosition();
        // Without this, a punch that never left 7 would pass the rounding check.
        moved |= p.y != 7;
        EXPECT_EQ(p.y, std::round(p.y)) << "snapped to whole units";
    }
    tw.Advance(0.1);
    EXPECT_TRUE(moved);
    EXPECT_EQ(obj->LocalPosition(), (rt::Vec3{5, 7, 0}));
}

TEST_F(TweenTest, SequenceWithInsertAtTime) {
    // Scale up during the first third, back during the last third, move all along.
    rt::Tween& seq = tweens.Sequence(obj);
    seq.Insert(0, tweens.MoveLocal(obj, {90, 0, 0}, 0.3f));
    seq.Insert(0, tweens.Scale(obj, 1.1f, 0.1f));
    // Starts at 0.2 s, which leaves a gap from 0.1 to 0.2 in which the scale has to hold at 1.1.
    seq.Insert(0.2f, tweens.Scale(obj, 1.0f, 0.1f));
    bool done = false;
    seq.OnComplete([&] { done = true; });
    tw.Advance(0.1);
    EXPECT_FLOAT_EQ(obj->LocalScale().x, 1.1f);
    tw.Advance(0.1);
    EXPECT_FLOAT_EQ(obj->LocalScale().x, 1.1f) << "the second scale has not started";
    tw.Advance(0.1);
    EXPECT_FLOAT_EQ(obj->LocalScale().x, 1.0f);
    EXPECT_EQ(obj->LocalPosition().x, 90);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, KilledWithTargetWithoutCompletion) {
    bool done = false;
    tweens.MoveLocal(obj, {100, 0, 0}, 0.3f).OnComplete([&] { done = true; });
    tw.Advance(0.1);
    tw->Destroy(obj);
    tw.Advance(0.5);
    EXPECT_FALSE(done);
    // The tween is removed from the manager, not merely left idle without a target.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
