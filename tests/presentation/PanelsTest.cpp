#include <gtest/gtest.h>

#include "presentation/kit/Button.h"
#include "presentation/kit/Card.h"
#include "presentation/panels/Animate.h"
#include "presentation/panels/CloseWithDelay.h"
#include "presentation/panels/InstantiateGO.h"
#include "presentation/panels/PanelDisplayControl.h"
#include "presentation/panels/SettingsWiring.h"
#include "presentation/panels/ShowPanelButton.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Image.h"
#include "settings/DebugFlags.h"
#include "settings/SettingsHolder.h"
#include "tests/support/LoggedErrors.h"

namespace {

using namespace veltrane;

struct PanelsTest : ::testing::Test {
    rt::TestWorld tw;
    rt::GameObject* canvas = tw->CreateObject("Canvas");

    // InstantiateGO looks for its parent by tag, so the name alone would not be enough.
    PanelsTest() { canvas->SetTag("Canvas"); }

    rt::GameObject* MakeButton(const char* name) {
        rt::GameObject* b = tw->CreateObject(name, canvas);
        b->AddComponent<rt::Image>();
        b->AddComponent<rt::Button>();
        return b;
    }
};

TEST_F(PanelsTest, SlidingPanelEntersRestsAndLeavesBeforeItIsDestroyed) {
    // The directions are set before the build ends, so the panel already stands at its entry
    // position before the first frame.
    tw->BeginBuild();
    rt::GameObject* panel = tw->CreateObject("Panel", canvas);
    auto* slide = panel->AddComponent<PanelDisplayControl>();
    slide->enterFrom = PanelDirection::Bottom;
    slide->exitTo = PanelDirection::Right;
    tw->EndBuild();
    // Lets the test see the panel destroyed, which a raw pointer could not show.
    rt::Ref<rt::GameObject> ref(panel);

    EXPECT_FLOAT_EQ(panel->LocalPosition().y, -1500);
    tw.Step();
    EXPECT_GT(panel->LocalPosition().y, -1500);
    tw.Advance(0.5);
    EXPECT_FLOAT_EQ(panel->LocalPosition().y, 0);

    slide->Hide();
    // Leaving takes about half a second: at 0.25 the panel is on its way between 0 and 1500, and
    // at 0.25 + 0.26 = 0.51 it is gone.
    tw.Advance(0.25);
    ASSERT_TRUE(ref);
    EXPECT_GT(panel->LocalPosition().x, 0);
    EXPECT_LT(panel->LocalPosition().x, 1500);
    tw.Advance(0.26);
    EXPECT_FALSE(ref);
}

// The panel is told to leave after 0.1 seconds, while still entering. The leaving slide must win
// over the entering one, otherwise the window would come to rest on screen.
TEST_F(PanelsTest, HideDuringTheSlideInStillEndsOffScreenAndDestroysThePanel) {
    tw->BeginBuild();
    rt::GameObject* panel = tw->CreateObject("Panel", canvas);
    rt::GameObject* window = tw->CreateObject("Window", panel);
    auto* slide = panel->AddComponent<PanelDisplayControl>();
    // The window is what slides, while the panel that holds it is what gets destroyed at the end.
    slide->myWindow = window;
    slide->enterFrom = PanelDirection::Left;
    slide->exitTo = PanelDirection::Left;
    slide->restPoint = 800;
    tw->EndBuild();
    rt::Ref<rt::GameObject> ref(panel);
    tw.Advance(0.1);
    slide->Hide();
    tw.Advance(0.45);
    ASSERT_TRUE(ref);
    // At 0.45 the window is nearly out but the panel still exists. At 0.45 + 0.06 = 0.51 the slide
    // is over and the panel goes.
    EXPECT_LT(window->LocalPosition().x, -790);
    tw.Advance(0.06);
    EXPECT_FALSE(ref);
}

TEST_F(PanelsTest, ButtonsActOnlyWhileTheirComponentIsActive) {
    rt::GameObject* panel = tw->CreateObject("Panel", canvas);
    panel->SetActive(false);
    // Created after the panel, so the panel is not the last child. Showing it must also bring it
    // to the front, as the last check confirms.
    tw->CreateObject("Sibling", canvas);
    rt::GameObject* button = MakeButton("Show");
    auto* show = button->AddComponent<ShowPanelButton>();
    show->panel = panel;

    show->SetEnabled(false);
    button->GetComponent<rt::Button>()->Click();
    EXPECT_FALSE(panel->ActiveSelf());

    show->SetEnabled(true);
    button->GetComponent<rt::Button>()->Click();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->SiblingIndex(), static_cast<int>(canvas->ChildCount()) - 1);
}

// The second round leaves the object without an Animator. Closing must then still work on the
// delay alone.
TEST_F(PanelsTest, CloseWithDelayHidesThePanelLaterWithOrWithoutAnAnimation) {
    for (bool withAnimator : {true, false}) {
        tw->BeginBuild();
        rt::GameObject* panel = tw->CreateObject("Panel", canvas);
        rt::GameObject* animated = tw->CreateObject("Animated", panel);
        rt::Animator* animator = nullptr;
        if (withAnimator) {
            animator = animated->AddComponent<rt::Animator>();
            animator->AddState("Out", {0.3f, false, nullptr});
        }
        rt::GameObject* button = MakeButton("Close");
        auto* close = button->AddComponent<CloseWithDelay>();
        close->panel = panel;
        close->animationObject = animated;
        close->animationName = "Out";
        close->delay = 0.3f;
        tw->EndBuild();

        button->GetComponent<rt::Button>()->Click();
        if (animator) {
            EXPECT_EQ(animator->CurrentState(), "Out");
        }
        // With a delay of 0.3 the panel is still active at 0.25 and switched off by 0.35.
        tw.Advance(0.25);
        EXPECT_TRUE(panel->ActiveSelf()) << withAnimator;
        tw.Advance(0.1);
        EXPECT_FALSE(panel->ActiveSelf()) << withAnimator;
    }
}

TEST_F(PanelsTest, AnimateDismissPlaysForTheAnimationLengthThenIdles) {
    tw->BeginBuild();
    rt::GameObject* panel = tw->CreateObject("Popup", canvas);
    auto* animator = panel->AddComponent<rt::Animator>();
    for (const char* s : {"Idle", "Show", "Dismiss"}) animator->AddState(s, {0.4f, false, nullptr});
    auto* animate = panel->AddComponent<Animate>();
    tw->EndBuild();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_TRUE(tw.LogContains("Popup"));

    // Show has to switch a disabled animator back on, or the state would not play.
    animator->SetEnabled(false);
    animate->Show();
    EXPECT_TRUE(animator->Enabled());
    EXPECT_EQ(animator->CurrentState(), "Show");

    // DismissLate waits first: Show is still current at 0.25 and Dismiss has begun by 0.35. Its
    // length is 0.4, so Idle is back by 0.75 at the latest.
    animate->DismissLate();
    tw.Advance(0.25);
    EXPECT_EQ(animator->CurrentState(), "Show");
    tw.Advance(0.1);
    EXPECT_EQ(animator->CurrentState(), "Dismiss");
    tw.Advance(0.4);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(PanelsTest, InstantiateGOCreatesTheTemplateUnderTheTaggedParent) {
    veltrane::testlog::ExpectLoggedError("No object tagged Nowhere");
    rt::GameObject* button = MakeButton("Open");
    auto* create = button->AddComponent<InstantiateGO>();
    create->goTemplate = rt::MakeTemplate("Settings", [](rt::GameObject& o) { o.SetLocalPosition({0, 40, 0}); });
    button->GetComponent<rt::Button>()->Click();
    rt::GameObject* made = canvas->FindChild("Settings");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), canvas);
    EXPECT_FLOAT_EQ(made->LocalPosition().y, 40);

    create->targetTransformName = "Nowhere";
    EXPECT_EQ(create->InstantiateObject(), nullptr);
    EXPECT_TRUE(tw.LogContains("No object tagged Nowhere"));
}

TEST_F(PanelsTest, AButtonThatCannotBePressedLooksFadedUntilItCanAgain) {
    // The test changes the look outside any input and the change is polled, so the frame
    // that shows it is one nobody asked for.
    veltrane::testlog::ExpectLoggedError("a frame nobody asked for");
    rt::GameObject* watch =
        kit::MakeTextButton(canvas, "WatchVideo", "watch_video", {0, 0}, {520, 120}, kit::PrimaryButton());
    auto* fill = watch->GetComponent<rt::Image>();
    auto* label = watch->FindChild("Label")->GetComponent<rt::Text>();
    tw.Step();
    const uint8_t fillAlpha = fill->color.a, labelAlpha = label->color.a;
    ASSERT_GT(fillAlpha, 200);

    watch->GetComponent<rt::Button>()->interactable = false;  // no video ready
    tw.Step(2);
    EXPECT_LT(fill->color.a, fillAlpha / 2 + 1);
    EXPECT_LT(label->color.a, labelAlpha / 2 + 1);

    watch->GetComponent<rt::Button>()->interactable = true;
    tw.Step();
    EXPECT_EQ(fill->color.a, fillAlpha);
    EXPECT_EQ(label->color.a, labelAlpha);
}

TEST_F(PanelsTest, ACardsShadowIsPartOfItSoItSlidesHidesAndTurnsNightWithIt) {
    auto* holder = tw->CreateObject("Settings")->AddComponent<SettingsHolder>();
    rt::Image* card = kit::MakeCard(canvas, "Card", {0, 0}, {400, 300});
    const rt::Color blue{80, 160, 230, 255};
    // This button gets a fixed blue instead of a colour of the look, to tell apart what follows
    // the night setting and what does not.
    rt::Image* start = kit::MakeTextButton(canvas, "Start", "easy", {0, -400}, {400, 120}, {blue, blue, {}, 40})
                           ->GetComponent<rt::Image>();
    EXPECT_EQ(canvas->ChildCount(), 2u) << "no shadow object beside them to stay behind";
    tw.Step();
    EXPECT_EQ(card->shadowColor, Theme::Day().shade);
    EXPECT_EQ(start->shadowColor, Theme::Day().shade);
    EXPECT_GT(card->shadowDrop, 0);

    holder->SetNight(true);
    tw.Step(2);
    EXPECT_EQ(card->color, Theme::Night().surface);
    EXPECT_EQ(card->shadowColor, Theme::Night().shade);
    EXPECT_EQ(start->shadowColor, Theme::Night().shade) << "a face in a fixed colour still casts the look's shadow";
    EXPECT_EQ(start->color, blue);
}

// Two worlds live side by side and the flag is set in one of them. A flag shared by the process
// would make the controls appear in both.
TEST(DebugControls, ShowOnlyInTheWorldTheyWereSwitchedOnFor) {
    rt::TestWorld debugRun, playerRun;
    DebugFlags::Of(debugRun.world()).controlsEnabled = true;
    for (rt::TestWorld* run : {&debugRun, &playerRun}) {
        rt::GameObject* bar = (*run)->CreateObject("Bar");
        MakeRotationTestControls(bar, {0, 0});
        // One check covers both rounds: the controls must be there for debugRun and absent for
        // playerRun.
        EXPECT_EQ(bar->FindChild("RotationTestControls") != nullptr, run == &debugRun);
    }
}

}  // namespace
