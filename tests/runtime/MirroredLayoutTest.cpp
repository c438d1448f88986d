// A mirrored layout turns the interface round horizontally without touching the authored
// values: placements, hit tests, texts' sides and sliders follow, fixed subtrees keep their
// layout, and turning it off gives back the exact layout.
#include <gtest/gtest.h>

#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace {

// The root sits at (540, 960), the middle of a surface 1080 wide, so mirroring about the root and
// about the screen give the same x. Under it hang one branch that turns round (panel and close)
// and one that is marked fixed (board and cell), letting each test compare the two.
struct MirrorFixture : ::testing::Test {
    rt::TestWorld tw;
    rt::GameObject* root = nullptr;  // a screen root at the surface centre
    rt::GameObject* panel = nullptr;
    rt::GameObject* close = nullptr;
    rt::GameObject* board = nullptr;
    rt::GameObject* cell = nullptr;

    void SetUp() override {
        root = tw->CreateObject("Canvas");
        root->SetLocalPosition({540, 960, 0});
        panel = tw->CreateObject("Panel", root);
        panel->SetLocalPosition({100, 50, 0});
        // The tilt makes the close button's world x depend on both of its local coordinates, so a
        // mirror that flipped positions but not angles would miss the expected point.
        panel->SetLocalRotation(10);
        close = tw->CreateObject("Close", panel);
        close->SetLocalPosition({300, 400, 0});
        close->SetSize({80, 80});
        close->AddComponent<rt::Image>();
        board = tw->CreateObject("Board", root);
        board->SetLocalPosition({-200, -300, 0});
        board->SetLayoutFixed(true);
        cell = tw->CreateObject("Cell", board);
        cell->SetLocalPosition({-120, 40, 0});
    }
};

TEST_F(MirrorFixture, PlacementsTurnRoundTheScreenRootAndFixedSubtreesKeepTheirs) {
    // Close lies at (300, 400) in a panel at (640, 1010) turned by 10 degrees, which puts it near
    // (866, 1456). Mirrored, x becomes 1080 - 866 = 214 and y stays.
    const rt::Vec2 closeBefore = close->WorldMatrix().Apply({0, 0});
    // Taking the cell's world point back through the board's inverse matrix gives its place
    // relative to the board, a measure that does not depend on where the board itself stands.
    const rt::Vec2 cellInBoard = board->WorldMatrix().Inverse().Apply(cell->WorldMatrix().Apply({0, 0}));
    tw->SetMirroredLayout(true);

    EXPECT_FALSE(root->LayoutMirrored()) << "the screen root stays at the surface centre";
    EXPECT_TRUE(close->LayoutMirrored());
    EXPECT_FALSE(cell->LayoutMirrored());
    const rt::Vec2 closeAfter = close->WorldMatrix().Apply({0, 0});
    EXPECT_NEAR(closeAfter.x, 1080 - closeBefore.x, 1e-3f) << "mirrored about the screen's middle";
    EXPECT_NEAR(closeAfter.y, closeBefore.y, 1e-3f);
    EXPECT_NEAR(panel->WorldRotation(), -10, 1e-3f);
    // The board stays at 340; had it been mirrored like the panel, it would stand at 740.
    EXPECT_NEAR(board->WorldPosition().x, 540 - 200, 1e-3f) << "a fixed object keeps its own place too";
    const rt::Vec2 cellNow = board->WorldMatrix().Inverse().Apply(cell->WorldMatrix().Apply({0, 0}));
    EXPECT_NEAR(cellNow.x, cellInBoard.x, 1e-3f) << "inside a fixed object nothing turns";
    EXPECT_EQ(close->LocalPosition().x, 300) << "the authored values stay as they are";

    EXPECT_EQ(tw->Pointer().HitTest(closeAfter), close) << "taps follow what is drawn";
    // The old spot is about 650 units from the new one, far outside the 80-unit button, so a hit
    // there would mean that hit testing still used the unmirrored placement.
    EXPECT_NE(tw->Pointer().HitTest(closeBefore), close);

    tw->SetMirroredLayout(false);
    const rt::Vec2 back = close->WorldMatrix().Apply({0, 0});
    // Compared exactly, not within a tolerance: the authored values were never rewritten, so the
    // same matrices come out again.
    EXPECT_EQ(back.x, closeBefore.x);
    EXPECT_EQ(back.y, closeBefore.y);
}

TEST_F(MirrorFixture, PlacingByWorldPositionAndReparentingLandWhereAsked) {
    tw->SetMirroredLayout(true);
    // The setter takes a point on the screen, so it has to undo the mirroring to find the local
    // value that lands there.
    close->SetWorldPosition({700, 1200, 0});
    EXPECT_NEAR(close->WorldPosition().x, 700, 1e-2f);
    EXPECT_NEAR(close->WorldPosition().y, 1200, 1e-2f);

    // From a mirrored panel into a fixed board and back, keeping the place on screen.
    const rt::Vec2 at = close->WorldMatrix().Apply({0, 0});
    // The two parents differ in both turn and mirroring. The world angle of -10 came from the
    // mirrored panel, so under the unturned board the object must carry it itself, and back under
    // the panel its own angle returns to 0.
    close->SetParent(board);
    EXPECT_NEAR(close->WorldMatrix().Apply({0, 0}).x, at.x, 1e-2f);
    EXPECT_NEAR(close->WorldRotation(), -10, 1e-2f);
    close->SetParent(panel);
    EXPECT_NEAR(close->WorldMatrix().Apply({0, 0}).x, at.x, 1e-2f);
    EXPECT_NEAR(close->WorldRotation(), -10, 1e-2f);
    EXPECT_NEAR(close->LocalRotation(), 0, 1e-2f) << "the panel's turn, mirrored, is all of it";
}

TEST_F(MirrorFixture, TextSidesAndSlidersRunTheOtherWay) {
    struct Case {
        rt::TextAlign authored, mirrored;
    };
    const Case cases[] = {{rt::TextAlign::Left, rt::TextAlign::Right},
                          {rt::TextAlign::Right, rt::TextAlign::Left},
                          {rt::TextAlign::Center, rt::TextAlign::Center}};
    auto* text = close->AddComponent<rt::Text>("label", 40);
    auto* fixedText = cell->AddComponent<rt::Text>("7", 40);
    for (const Case& c : cases) {
        // Both texts get the same authored side; only the one under the mirrored panel may show
        // another, while the one in the fixed board shows what was authored.
        text->alignment = fixedText->alignment = c.authored;
        tw->SetMirroredLayout(true);
        EXPECT_EQ(text->ShownAlignment(), c.mirrored);
        EXPECT_EQ(fixedText->ShownAlignment(), c.authored);
        tw->SetMirroredLayout(false);
        EXPECT_EQ(text->ShownAlignment(), c.authored);
    }

    // The slider is centred on x = 540 and 400 wide, so it spans 340 to 740. A tap at 440 is 300
    // from the right end, 300 / 400 = 0.75, and 100 from the left end, 100 / 400 = 0.25.
    rt::GameObject* o = tw->CreateObject("Volume", root);
    o->SetSize({400, 40});
    o->AddComponent<rt::Image>();
    auto* slider = o->AddComponent<rt::Slider>();
    tw->SetMirroredLayout(true);
    EXPECT_TRUE(slider->RunsFromRight());
    tw.Tap(rt::Vec2{540 - 100, 960});  // left of the middle: past half in a slider from the right
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
    tw->SetMirroredLayout(false);
    tw.Tap(rt::Vec2{540 - 100, 960});
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
}

}  // namespace
