#include <gtest/gtest.h>

#include "presentation/loading/LoadingScript.h"
#include "presentation/loading/LoadingViewItem.h"
#include "runtime/headless/TestWorld.h"

namespace {

using namespace veltrane;

struct LoadingTest : ::testing::Test {
    rt::TestWorld tw;
    rt::GameObject* canvas = tw->CreateObject("Canvas");
    LoadingViewItem* item = nullptr;

    void SetUp() override {
        canvas->SetTag("Canvas");
        item = canvas->AddComponent<LoadingViewItem>();
        item->loadingTemplate = rt::MakeTemplate("Loading", [](rt::GameObject&) {});
    }
    size_t Overlays() const {
        size_t n = 0;
        // The comparison adds 0 or 1 per child, and a child that is no longer alive does not count
        // even if it is still listed.
        for (auto* c : canvas->Children()) n += c->IsAlive() && c->Name() == "Loading";
        return n;
    }
};

TEST_F(LoadingTest, OneOverlayBroughtToTheFrontOnASecondRequest) {
    rt::GameObject* a = tw->CreateObject("A");
    item->Show(true, a);
    // The panel becomes the last child, in front of the overlay, so the second request has to move
    // the existing overlay rather than add one.
    tw->CreateObject("Panel", canvas);
    item->Show(true, a);
    EXPECT_EQ(Overlays(), 1u);
    EXPECT_EQ(canvas->Child(canvas->ChildCount() - 1)->Name(), "Loading");
    EXPECT_EQ(item->requester.Get(), a);

    item->Show(false, a);
    tw.Step();
    EXPECT_EQ(Overlays(), 0u);
    item->Show(false, nullptr);  // nothing shown: nothing happens
    tw.Step();
    EXPECT_EQ(Overlays(), 0u);
}

TEST_F(LoadingTest, OverlayGoesWithItsRequester) {
    rt::GameObject* a = tw->CreateObject("A");
    item->Show(true, a);
    tw.Step();
    ASSERT_TRUE(item->loadingView);
    tw->Destroy(a);
    tw.Step();  // the requester is removed at the end of this frame, and its overlay with it
    EXPECT_FALSE(item->loadingView);
    EXPECT_EQ(Overlays(), 0u);
}

TEST_F(LoadingTest, SecondItemDestroysItselfAndTheNextOneRegistersAfterTheFirstIsGone) {
    EXPECT_EQ(LoadingViewItem::Instance(tw).Get(), item);
    rt::GameObject* other = tw->CreateObject("Other");
    auto* second = other->AddComponent<LoadingViewItem>();
    rt::Ref<rt::GameObject> otherRef(other);
    tw.Step();
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(LoadingViewItem::Instance(tw).Get(), item);

    tw->Destroy(canvas);
    tw.Step();
    rt::GameObject* third = tw->CreateObject("Third");
    auto* next = third->AddComponent<LoadingViewItem>();
    EXPECT_EQ(LoadingViewItem::Instance(tw).Get(), next);
    (void)second;
}

TEST(LoadingScriptTest, StepModeCountsOneToNineInJumpsOfFifty) {
    rt::TestWorld tw;
    tw->BeginBuild();
    rt::GameObject* overlay = tw->CreateObject("Loading");
    rt::GameObject* piece = tw->CreateObject("Piece", overlay);
    rt::GameObject* label = tw->CreateObject("Number", piece);
    auto* text = label->AddComponent<rt::Text>();
    auto* script = overlay->AddComponent<LoadingScript>();
    tw->EndBuild();

    tw.Step();
    EXPECT_EQ(text->text, "1");
    EXPECT_FLOAT_EQ(piece->LocalPosition().x, -200);
    tw.Advance(1.0);  // halfway: k = 4
    EXPECT_EQ(text->text, "5");
    EXPECT_FLOAT_EQ(piece->LocalPosition().x, 0);
    // The last jump is k = 8, which shows 8 + 1 = 9 at -200 + 8 * 50 = 200.
    tw.Advance(0.95);
    EXPECT_EQ(text->text, "9");
    EXPECT_FLOAT_EQ(piece->LocalPosition().x, 200);
    // Waiting for t to return to 0 starts the next checks at the beginning of a pass, whatever the
    // frame length.
    tw.StepUntil([&] { return script->t == 0; });
    tw.Step();
    EXPECT_EQ(text->text, "1");

    script->slideMode = SlideMode::Lerp;
    tw.Advance(0.5);
    // A pass takes 2 seconds, so 0.5 is a quarter of the way: -200 + 0.25 * 400 = -100. The
    // tolerance covers the frames not landing exactly there.
    EXPECT_NEAR(piece->LocalPosition().x, -100, 4);
}

}  // namespace
