// Piece generation, the entry slide and the refill of the three decks.
#include <set>

#include "tests/core/GameFixture.h"

namespace veltrane::testing {
namespace {

class DeckTest : public GameFixture {
protected:
    // Open also lets the first refill happen, so a test that sets no decks of its own finds three
    // filled ones.
    void SetUp() override { Open(); }
    int TotalCells() {
        return static_cast<int>(deck(0).Cells().size() + deck(1).Cells().size() + deck(2).Cells().size());
    }
};

TEST_F(DeckTest, NewGameFillsAllThreeWithDistinctValues) {
    for (int i = 0; i < 3; ++i) {
        auto values = DeckValues(i);
        ASSERT_EQ(values.size(), DeckLayout::CellPositions(deck(i).pieceType).size());
        EXPECT_EQ(std::set<int>(values.begin(), values.end()).size(), values.size());
        for (int v : values) EXPECT_TRUE(v >= 1 && v <= 8);
    }
    for (int round = 0; round < 40; ++round) {  // every type comes up; a square always gets four numbers
        deck(0).Clear();
        // Without a list of values the deck draws its own, so each round is a new random sample of
        // the four-cell square.
        deck(0).CreateItems(9);
        auto values = DeckValues(0);
        EXPECT_EQ(std::set<int>(values.begin(), values.end()).size(), 4u);
    }
}

TEST_F(DeckTest, GivenValuesAreTakenAsTheyAreInCellOrder) {
    SetDecks({{7, {3, 3, 5}}, {3, {5, 2, 8}}});
    EXPECT_EQ(DeckValues(0), (std::vector<int>{3, 3, 5}));
    auto cells = deck(0).Cells();
    // Values follow the order in which cells are created, not the screen: the 3 at index 0 lies to
    // the right of the 5 at index 2.
    EXPECT_GT(cells[0]->Object()->LocalPosition().x, cells[2]->Object()->LocalPosition().x) << "right to left";
    auto corner = deck(1).Cells();
    EXPECT_EQ(corner[0]->Object()->LocalPosition(), rt::Vec3(-30, 30, 0));   // 5 top left
    EXPECT_EQ(corner[1]->Object()->LocalPosition(), rt::Vec3(30, 30, 0));    // 2 top right
    EXPECT_EQ(corner[2]->Object()->LocalPosition(), rt::Vec3(-30, -30, 0));  // 8 bottom left
    EXPECT_NEAR(corner[0]->Object()->LocalScale().x, Parameters::deckScale(Difficulty::Easy), 1e-6);
    // Types with a shape run from 0 to 9. Type 12 gives no cells, yet pieceType still takes the
    // number.
    deck(2).CreateItems(12);
    EXPECT_FALSE(deck(2).HasCells());
    EXPECT_EQ(deck(2).pieceType, 12);
}

TEST_F(DeckTest, EntrySlidesFromItsSideInSixTenths) {
    // The side must be set before the deck is filled, because the piece already stands at y 300
    // when SetDecks returns, before a frame has run.
    deck(0).entry = Entry::FromTop;
    SetDecks({{0, {4}}});
    EXPECT_EQ(deck(0).Object()->LocalPosition().y, 300);
    tw.Advance(0.3);
    EXPECT_GT(deck(0).Object()->LocalPosition().y, 0);
    tw.Advance(0.3);
    EXPECT_EQ(deck(0).Object()->LocalPosition().y, 0);
}

TEST_F(DeckTest, RefillOnlyWhenAllThreeAreEmptyAndOnce) {
    SetDecks({{0, {4}}, {0, {5}}, {0, {6}}});
    Drop(0, 0, 0);
    Settle();
    tw.Advance(0.5);
    EXPECT_FALSE(deck(0).HasCells()) << "the others still hold pieces";
    Drop(1, 2, 0);
    Settle();
    Drop(2, 4, 0);
    Settle();
    EXPECT_EQ(screen.deckController->filledDeckCount(), 3) << "the last placed piece refills all three";

    // Decks emptied by hand are dealt again when the board is handed back, once.
    SetDecks({});
    const uint32_t fills = gc().State().stream.Fills();
    gc().SetCanDrag();
    gc().SetCanDrag();
    tw.Advance(0.5);
    EXPECT_EQ(gc().State().stream.Fills(), fills + 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(deck(i).Cells().size(), DeckLayout::CellPositions(deck(i).pieceType).size()) << "deck " << i;
}

TEST_F(DeckTest, CheckGameOverWaitsForTheRefill) {
    // A cycle quicker than the deal: the board is handed back only once the decks show it.
    gc().settings.retirementTripTime = 0;
    gc().settings.cycleEndAfterTrip = 0.01f;
    SetDecks({{0, {4}}});
    Drop(0, 0, 0);
    ASSERT_TRUE(tw.StepUntil([&] { return gc().GetDropState() == DropState::CheckGameOver; }));
    tw.Step(5);
    EXPECT_EQ(gc().GetDropState(), DropState::CheckGameOver);
    EXPECT_EQ(screen.deckController->filledDeckCount(), 0);
    Settle();
    EXPECT_EQ(gc().GetDropState(), DropState::CanDrag);
    EXPECT_EQ(screen.deckController->filledDeckCount(), 3);
}

}  // namespace
}  // namespace veltrane::testing
