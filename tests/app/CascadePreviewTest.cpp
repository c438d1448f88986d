// The cascade preview on the decorated game screen: it shows what the held piece would do,
// only while the setting is on, and leaves the game untouched.
#include <gtest/gtest.h>

#include "app/screens/MainMenuScreen.h"
#include "app/screens/Screens.h"
#include "core/board/Base.h"
#include "core/flow/GameController.h"
#include "presentation/board/CascadePreviewView.h"
#include "runtime/headless/TestWorld.h"
#include "settings/CascadePreview.h"

namespace veltrane {
namespace {

TEST(CascadePreviewTest, MarksTheForecastOnlyWhileOnAndNeverChangesTheGame) {
    rt::TestWorld tw;
    screens::InstallGameContent(tw.world());
    tw->LoadScreenNow(screens::kGameScreen);
    tw.Advance(1.0);
    auto* gc = tw->FindWithTag("GameController")->GetComponent<GameController>();
    Base& board = *gc->MyBase();
    gc->CreateBoardPiece(1, 0, 7);
    gc->CreateBoardPiece(2, 0, 8);
    auto* view = board.Object()->GetComponent<CascadePreviewView>();
    ASSERT_NE(view, nullptr);
    const BoardValues before = BoardValues::Of(board);
    const size_t cells = board.Object()->ChildCount();

    board.pieceHoverEvent.Invoke({XY(0, 0)}, {7});
    EXPECT_FALSE(view->Showing()) << "off by default";

    CascadePreview::Set(tw, true);
    board.pieceHoverEvent.Invoke({XY(0, 0)}, {7});
    tw.Step();
    ASSERT_TRUE(view->Showing());
    EXPECT_EQ(view->Shown().points, 81);
    EXPECT_EQ(view->Shown().merges.size(), 2u);
    rt::GameObject* layer = board.Object()->Parent()->FindChild("CascadePreview");
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->FindChild("Arrow1"), nullptr);
    EXPECT_NE(layer->FindChild("Points"), nullptr);
    EXPECT_EQ(BoardValues::Of(board).value, before.value) << "the board keeps its numbers";
    EXPECT_EQ(board.Object()->ChildCount(), cells) << "nothing is added to the board itself";
    EXPECT_EQ(gc->TotalScore(), 0);

    board.pieceHoverEvent.Invoke({}, {});  // the piece leaves the place
    tw.Step();
    EXPECT_FALSE(view->Showing());
    EXPECT_EQ(layer->ChildCount(), 0u);

    board.pieceHoverEvent.Invoke({XY(0, 0)}, {7});
    CascadePreview::Set(tw, false);
    tw.Step(2);
    EXPECT_FALSE(view->Showing()) << "turned off while shown";
}

}  // namespace
}  // namespace veltrane
