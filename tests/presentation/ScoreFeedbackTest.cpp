/*
 * Checks the short-lived notices that ScoreFeedback puts under its own object: points, combos and
 * the no-room notice. Each test asks for notices, advances the headless clock and counts the
 * living children by name, which shows both that they appear and that they go.
 */
#include <gtest/gtest.h>

#include "presentation/score/ScoreFeedback.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace {

using veltrane::ScoreFeedback;

struct ScoreFeedbackTest : ::testing::Test {
    rt::TestWorld tw;
    // Members are initialised in declaration order, so the world must stay above the layer, and
    // the layer above its component.
    rt::GameObject* layer = tw->CreateObject("ScoreFeedback");
    ScoreFeedback* feedback = layer->AddComponent<ScoreFeedback>();

    void SetUp() override {
        layer->SetLocalPosition({540, 960, 0});
        layer->SetSize({1080, 1920});
        tw.Step();
    }
    int Shown(const char* name) {
        int n = 0;
        // The name match and IsAlive together give 0 or 1, so a destroyed child still in the list
        // adds nothing.
        for (rt::GameObject* c : layer->Children()) n += c->Name() == name && c->IsAlive();
        return n;
    }
};

TEST_F(ScoreFeedbackTest, PointsRiseFromWhereTheyScoredFadeAndGo) {
    feedback->ShowPoints(81, {300, 700, 0}, 2);
    feedback->ShowPoints(36, {600, 500, 0}, 1);
    ASSERT_EQ(Shown("Points"), 2);
    rt::GameObject* first = layer->Child(0);
    EXPECT_EQ(first->GetComponentInChildren<rt::Text>()->text, "+81");
    EXPECT_NEAR(first->WorldPosition().x, 300, 0.01);
    EXPECT_NEAR(first->WorldPosition().y, 700, 0.01);
    tw.Advance(feedback->pointsTime * 0.8);
    EXPECT_GT(first->WorldPosition().y, 700 + feedback->pointsRise * 0.5f) << "it rises";
    EXPECT_LT(first->GetComponent<rt::Image>()->color.a, 255) << "and fades";
    // 0.8 and 0.3 of pointsTime make 1.1 of it, just past the end.
    tw.Advance(feedback->pointsTime * 0.3);
    EXPECT_EQ(Shown("Points"), 0);
    EXPECT_EQ(tw.StillnessViolations(), 0);
}

TEST_F(ScoreFeedbackTest, ComboOnlyForLongCascadesAndOneAtATime) {
    for (int steps : {1, ScoreFeedback::kComboSteps - 1}) feedback->ShowCascade(steps);
    tw.Step();
    EXPECT_EQ(Shown("Combo"), 0);
    feedback->ShowCascade(ScoreFeedback::kComboSteps);
    tw.Step();
    // The first combo is one frame old here, far from its own end, so a count of one means it was
    // removed early.
    feedback->ShowCascade(ScoreFeedback::kComboSteps + 2);
    tw.Step();
    EXPECT_EQ(Shown("Combo"), 1) << "a new combo replaces the last";
    tw.Advance(feedback->comboTime + 0.05);
    EXPECT_EQ(Shown("Combo"), 0);
}

TEST_F(ScoreFeedbackTest, NoRoomNoticeIsGoneBeforeTheGameEnds) {
    feedback->ShowNoRoom(2.0f);
    tw.Advance(1.0);
    EXPECT_EQ(Shown("NoRoom"), 1);
    // This makes 1.85 seconds in all, still short of the 2 passed to ShowNoRoom.
    tw.Advance(0.85);
    EXPECT_EQ(Shown("NoRoom"), 0) << "nothing of it is left for the picture of the board";
}

}  // namespace
