// Keyboard play through the decks' own drags: the piece follows the cursor with the cells it
// would cover lit, a place that does not fit is refused like a release there, Escape sends it
// home, a turn costs what a tap's turn costs, and the cursor keeps the piece on the board.
#include "core/deck/KeyboardPlacement.h"
#include "tests/core/GameFixture.h"

namespace veltrane::testing {
namespace {

class KeyboardPlacementTest : public GameFixture {
protected:
    void SetUp() override {
        Open();
        SetDecks({{1, {3, 5}}, {0, {6}}, {7, {1, 2, 4}}});
        tw.Advance(0.7);
        keys = KeyboardPlacement::Instance(tw).Get();
        ASSERT_NE(keys, nullptr);
    }

    // Scans row by row, y outside and x inside. Tests compare the result as an ordered vector, so
    // expected cells must be listed in that order.
    std::vector<XY> Lit() {
        std::vector<XY> lit;
        for (int y = 0; y < board().size; ++y)
            for (int x = 0; x < board().size; ++x)
                if (board().Cell(x, y)->GetComponent<GridCell>()->IsLit()) lit.push_back(XY(x, y));
        return lit;
    }

    // Not owned; fetched in SetUp after the screen has been opened.
    KeyboardPlacement* keys = nullptr;
};

TEST_F(KeyboardPlacementTest, LiftedPieceLightsItsCellsAtTheCursorAndPlacesThere) {
    ASSERT_TRUE(keys->Lift(2));
    keys->MoveCursor(2, 3);
    EXPECT_EQ(Lit(), (std::vector<XY>{{2, 3}, {3, 3}, {4, 3}})) << "the box's top-left cell on the cursor";
    EXPECT_FALSE(drag(0).Enabled()) << "the other decks are locked as during a drag";
    ASSERT_TRUE(keys->Place());
    EXPECT_EQ(keys->Lifted(), -1);
    EXPECT_EQ(CountOneShots("sfx_drop"), 1);
    ASSERT_TRUE(gc().FirstDropLocations());
    EXPECT_EQ(gc().FirstDropLocations()->size(), 3u);
    Settle();
    EXPECT_TRUE(deck(2).Cells().empty());
}

TEST_F(KeyboardPlacementTest, OccupiedPlaceIsRefusedAndEscapeSendsThePieceHome) {
    SetBoard({{3, 3, 8}});
    ASSERT_TRUE(keys->Lift(2));
    keys->MoveCursor(2, 3);
    EXPECT_TRUE(Lit().empty()) << "no place lit where the piece does not fit";
    ASSERT_TRUE(keys->Place());
    EXPECT_EQ(CountOneShots("sfx_invalid"), 1);
    EXPECT_FALSE(gc().FirstDropLocations());
    tw.Advance(0.35);
    EXPECT_EQ(deck(2).Object()->Parent(), screen.slots[2].Get()) << "flown back into its slot";
    EXPECT_TRUE(drag(0).Enabled() && drag(1).Enabled());

    ASSERT_TRUE(keys->Lift(0));
    EXPECT_TRUE(keys->Cancel());
    EXPECT_FALSE(keys->Cancel()) << "nothing left to cancel";
    EXPECT_TRUE(Lit().empty());
    tw.Advance(0.35);
    EXPECT_EQ(deck(0).Object()->Parent(), screen.slots[0].Get());
    EXPECT_EQ(deck(0).Cells().size(), 2u);
}

TEST_F(KeyboardPlacementTest, CursorKeepsThePieceOnTheBoardAndATurnIsPaidAtThePlace) {
    ASSERT_TRUE(keys->Lift(2));
    keys->MoveCursor(100, 100);
    const int last = board().size - 1;
    EXPECT_EQ(Lit(), (std::vector<XY>{{last - 2, last}, {last - 1, last}, {last, last}}));
    keys->Cancel();
    tw.Advance(0.35);

    DealManager::Instance(tw)->rotationLeft = 2;
    ASSERT_TRUE(keys->Lift(0));
    keys->MoveCursor(-100, -100);
    const std::vector<XY> flat = Lit();
    keys->Rotate(0);
    tw.Advance(0.35);  // the turn runs; the piece follows it
    const std::vector<XY> turned = Lit();
    EXPECT_EQ(turned.size(), 2u);
    EXPECT_NE(turned, flat);
    EXPECT_EQ(DealManager::Instance(tw)->rotationLeft, 2) << "paid only when placed";
    ASSERT_TRUE(keys->Place());
    EXPECT_EQ(DealManager::Instance(tw)->rotationLeft, 1);
}

TEST_F(KeyboardPlacementTest, NothingLiftsFromAnEmptyDeckOrDuringAMove) {
    SetDecks({{0, {6}}, {}, {7, {1, 2, 4}}});
    tw.Advance(0.7);
    EXPECT_FALSE(keys->Lift(1));
    ASSERT_TRUE(keys->Lift(0));
    ASSERT_TRUE(keys->Place());
    // One step is enough to start processing the move but not to finish it; Settle then runs it to
    // its end and the lock is gone.
    tw.Step();
    EXPECT_FALSE(keys->Lift(2)) << "the decks are locked while the move is processed";
    Settle();
    EXPECT_TRUE(keys->Lift(2));
}

}  // namespace
}  // namespace veltrane::testing
