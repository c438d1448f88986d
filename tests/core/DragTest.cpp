// The player's hand with real pointer gestures: highlight, valid and invalid releases, which
// decks react, turning and paying for turns.
#include "core/deck/RotationIndicator.h"
#include "rewards/RotationAllowance.h"
#include "tests/core/GameFixture.h"

namespace veltrane::testing {
namespace {

// Each test starts with a pair in deck 0, a single cell in deck 1 and a row of three in deck 2,
// all at rest in their slots.
class DragTest : public GameFixture {
protected:
    void SetUp() override {
        Open();
        SetDecks({{1, {3, 5}}, {0, {6}}, {7, {1, 2, 4}}});
        tw.Advance(0.7);  // the pieces have slid in
    }

    // Pointer positions and world positions share one coordinate system here, so dropping z is all
    // the conversion needed.
    rt::Vec2 At(rt::GameObject* o) {
        const rt::Vec3 w = o->WorldPosition();
        return {w.x, w.y};
    }
    rt::Vec2 CellAt(int x, int y) { return At(board().Cell(x, y)); }

    /// Presses on deck i's first cell and moves so that this cell is held over board cell (x, y).
    rt::Vec2 DragTo(int i, int x, int y, bool release = true) {
        rt::GameObject* first = deck(i).Object()->Child(0);
        const rt::Vec2 from = At(first);
        tw.Press(from);
        tw.Move(from + rt::Vec2{0, 20});  // the drag begins: the deck is scaled to board size
        // Measured only after the first move, because lifting rescales the deck and so changes the
        // distance from its origin to its first cell. An offset taken at rest would miss the
        // target cell.
        const rt::Vec2 offset = At(first) - At(deck(i).Object());
        // The deck is held yOffset above the pointer, so the pointer aims that much lower than the
        // place where the deck should be.
        const rt::Vec2 to = CellAt(x, y) - offset - rt::Vec2{0, drag(i).yOffset};
        // The way is covered in quarters, so the drag sees positions in between, and the last move
        // ends on the release point.
        for (int k = 1; k <= 4; ++k) tw.Move(from + (to - from) * (k / 4.0f));
        if (release) tw.Release(to);
        return to;
    }

    // Collects the lit cells row by row from y 0 and by rising x within a row. Expected lists must
    // be written in that order, which can differ from the piece's own cell order.
    std::vector<XY> Lit() {
        std::vector<XY> lit;
        for (int y = 0; y < board().size; ++y)
            for (int x = 0; x < board().size; ++x)
                if (board().Cell(x, y)->GetComponent<GridCell>()->IsLit()) lit.push_back(XY(x, y));
        return lit;
    }
};

TEST_F(DragTest, OverFreeCellsLightsExactlyThemAndLandsInCellOrder) {
    SetBoard({{5, 3, 8}});
    DragTo(2, 4, 4, false);  // type 7: first cell (the right one) on (4,4)
    EXPECT_EQ(Lit(), (std::vector<XY>{{2, 4}, {3, 4}, {4, 4}}));
    EXPECT_FALSE(drag(0).Enabled()) << "other decks ignore the pointer during a drag";
    EXPECT_FALSE(drag(1).Enabled());
    tw.Release({540, 1850});  // moved far above the board and released there: invalid
    EXPECT_TRUE(Lit().empty());
    EXPECT_EQ(CountOneShots("sfx_invalid"), 1);
    EXPECT_TRUE(drag(0).Enabled() && drag(1).Enabled()) << "they react again at once after an invalid release";

    tw.Advance(0.35);
    EXPECT_EQ(deck(2).Object()->Parent(), screen.slots[2].Get()) << "flown back into its slot";
    EXPECT_EQ(deck(2).Object()->LocalPosition(), rt::Vec3(0, 0, 0));

    DragTo(2, 4, 4);
    EXPECT_TRUE(Lit().empty());
    EXPECT_EQ(CountOneShots("sfx_drop"), 1);
    EXPECT_NE(gc().GetDropState(), DropState::CanDrag) << "the frame after the release runs the first pass";
    EXPECT_EQ(gc().FirstDropLocations(), (std::vector<XY>{{4, 4}, {3, 4}, {2, 4}}));
    EXPECT_EQ(Value(4, 4), 1);
    EXPECT_EQ(Value(2, 4), 4);
    EXPECT_FALSE(deck(2).HasCells());
    EXPECT_FALSE(drag(0).Enabled()) << "no deck reacts while the move is processed";
    EXPECT_FALSE(drag(1).Enabled());
    Settle();
    EXPECT_TRUE(drag(0).Enabled() && drag(1).Enabled() && drag(2).Enabled());
}

TEST_F(DragTest, InvalidPlacesLightNothing) {
    SetBoard({{3, 0, 2}});
    struct Case {
        const char* what;
        int deck, x, y;
    } cases[] = {
        {"one cell off the right edge", 0, 7, 0},    // pair: second cell beyond column 7
        {"over a resting piece", 0, 2, 0},           // second cell on (3,0)
        {"line partly off the left edge", 2, 1, 5},  // cells on 1, 0, -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rt::Vec2 at = DragTo(c.deck, c.x, c.y, false);
        EXPECT_TRUE(Lit().empty());
        EXPECT_FALSE(DragScript::SwitchesOf(tw).isDropValid);
        const int invalid = CountOneShots("sfx_invalid");
        tw.Release(at);
        EXPECT_EQ(CountOneShots("sfx_invalid"), invalid + 1);
        EXPECT_EQ(gc().GetDropState(), DropState::CanDrag);
        tw.Advance(0.35);
        EXPECT_EQ(deck(c.deck).Object()->Parent(), screen.slots[static_cast<size_t>(c.deck)].Get());
    }
    DragTo(0, 3, 1);  // right beside the resting piece, over free cells: valid
    EXPECT_EQ(gc().FirstDropLocations(), (std::vector<XY>{{3, 1}, {4, 1}}));
}

TEST_F(DragTest, AReleaseMostlyOverFreeCellsLandsOnTheNearestPlacement) {
    // The pair held 0.4 of a cell towards the piece resting on its right: the strict test
    // squares touch that piece, the nearest placement (3,1)-(4,1) is free.
    struct Case {
        bool snap;
        bool lands;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snap ? "snapping" : "strict");
        DragScript::SwitchesOf(tw).snapToNearestPlacement = c.snap;
        SetBoard({{5, 1, 2}});
        SetDecks({{1, {3, 5}}});
        tw.Advance(0.7);
        const float pitch = CellAt(1, 0).x - CellAt(0, 0).x;
        const rt::Vec2 at = DragTo(0, 3, 1, false) + rt::Vec2{0.4f * pitch, 0.2f * pitch};
        tw.Move(at);
        EXPECT_EQ(Lit(), c.lands ? (std::vector<XY>{{3, 1}, {4, 1}}) : std::vector<XY>{}) << "lit as it will land";
        tw.Release(at);
        EXPECT_EQ(gc().GetDropState() != DropState::CanDrag, c.lands);
        if (c.lands) {
            EXPECT_EQ(gc().FirstDropLocations(), (std::vector<XY>{{3, 1}, {4, 1}}));
        }
        Settle();
        tw.Advance(0.35);
    }
}

TEST_F(DragTest, AMouseHoldsThePieceUnderThePointerAFingerAboveIt) {
    struct Case {
        bool mouse, underPointer;
        float above;
    } cases[] = {{true, true, 0}, {false, true, 100}, {true, false, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mouse ? "mouse" : "finger") + (c.underPointer ? "" : ", setting off"));
        DragScript::SwitchesOf(tw).mouseHoldsUnderPointer = c.underPointer;
        rt::PointerRouter& pointer = tw->Pointer();
        const rt::Vec2 from = At(deck(1).Object());
        pointer.Press(from, c.mouse);
        pointer.Move(from + rt::Vec2{0, 200});
        EXPECT_NEAR(deck(1).Object()->WorldPosition().y, from.y + 200 + c.above, 0.5f);
        pointer.Release(from);  // back over its deck: invalid, it flies home
        tw.Advance(0.4);
    }
}

TEST_F(DragTest, ARightClickOrWheelOverADeckTurnsItLikeATap) {
    DealManager::Instance(tw)->rotationLeft = 1;
    tw->Pointer().Turn(At(deck(0).Object()));
    tw.Advance(0.4);
    EXPECT_NE(drag(0).rotationState, RotationState::Default) << "turned";
    tw->Pointer().Turn(At(screen.slots[1].Get()) + rt::Vec2{0, 400});  // over the board: nothing
    EXPECT_EQ(drag(1).rotationState, RotationState::Default);
    DragTo(0, 3, 1);
    EXPECT_EQ(DealManager::Instance(tw)->rotationLeft, 0) << "placing the turned piece paid a rotation";
}

TEST_F(DragTest, TapsTurnPiecesOfTwoOrMoreCellsAndTurnsArePaidAtTheDrop) {
    struct Case {
        int taps;
        int cost;
    } cases[] = {{1, 1}, {3, 1}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        SetDecks({{1, {3, 5}}, {0, {6}}, {0, {7}}});
        tw.Advance(0.7);
        DealManager::Instance(tw)->rotationLeft = 5;
        for (int t = 0; t < c.taps; ++t) {
            tw.Tap(deck(0).Object()->Child(0));
            tw.Advance(0.35);
        }
        EXPECT_EQ(screen.rotationIndicators[0]->IsActive(), c.taps % 4 != 0);
        const RotationState shown = drag(0).rotationState;
        DragTo(0, 3, 3);
        ASSERT_TRUE(gc().FirstDropLocations());
        const auto offsets = DeckLayout::BoardOffsets(1, shown);
        EXPECT_EQ(gc().FirstDropLocations()->at(1), XY(3 + offsets[1].posx, 3 + offsets[1].posy));
        EXPECT_EQ(DealManager::Instance(tw)->rotationLeft, 5 - c.cost);
        Settle();
        SetBoard({});
    }

    // A tap on the empty corner of a three-cell corner piece still reaches its deck.
    SetDecks({{3, {1, 2, 3}}, {0, {6}}, {0, {7}}});
    tw.Advance(0.7);
    DealManager::Instance(tw)->rotationLeft = 5;
    const rt::Vec2 emptyCorner{At(deck(0).Object()->Child(1)).x, At(deck(0).Object()->Child(2)).y};
    ASSERT_EQ(tw->Pointer().HitTest(emptyCorner), deck(0).Object());
    tw.Tap(emptyCorner);
    EXPECT_EQ(drag(0).rotationState, RotationState::R90);
    tw.Advance(0.35);

    tw.Tap(deck(1).Object()->Child(0));  // a single cell ignores taps
    EXPECT_EQ(drag(1).rotationState, RotationState::Default);
    DealManager::Instance(tw)->rotationLeft = 0;
    SetDecks({{1, {3, 5}}});
    tw.Advance(0.7);
    tw.Tap(deck(0).Object()->Child(0));
    EXPECT_EQ(drag(0).rotationState, RotationState::Default) << "no rotation left";
    EXPECT_NE(screen.canvas->FindChild("MessagePanel"), nullptr);
}

TEST_F(DragTest, ANewRunStartsWithTheTurnsTheInstructionsTeach) {
    // The lesson "tap a piece to turn it" works at once: the run starts with the allowance,
    // so the first tap turns the piece instead of offering a video.
    EXPECT_EQ(DealManager::Instance(tw)->rotationLeft, RotationAllowance::kDefaultStartingRotations);
    SetDecks({{1, {3, 5}}, {0, {6}}, {0, {7}}});
    tw.Advance(0.7);
    tw.Tap(deck(0).Object()->Child(0));
    tw.Advance(0.35);
    EXPECT_EQ(drag(0).rotationState, RotationState::R90);
    EXPECT_EQ(screen.canvas->FindChild("MessagePanel"), nullptr) << "no video offer on the first turn";
    DragTo(0, 3, 3);
    EXPECT_EQ(DealManager::Instance(tw)->rotationLeft, RotationAllowance::kDefaultStartingRotations - 1);
}

TEST_F(DragTest, ASecondDeckLiftedInTheFrameOfAValidDropReturnsAndTheGameGoesOn) {
    // Two quick touches in one input batch: deck 2 lands, and deck 0 is lifted before the
    // frame that processes the move switches every deck off.
    const rt::Vec2 landed = DragTo(2, 4, 4, false);
    rt::PointerRouter& pointer = tw->Pointer();
    pointer.Release(landed);
    const rt::Vec2 from = At(deck(0).Object()->Child(0));
    pointer.Press(from);
    pointer.Move(from + rt::Vec2{0, 40});
    ASSERT_TRUE(pointer.Dragging());
    ASSERT_NE(deck(0).Object()->Parent(), screen.slots[0].Get()) << "deck 0 is lifted";

    tw.Step();  // the move is processed: no deck may be dragged now
    EXPECT_FALSE(drag(0).Enabled());
    EXPECT_FALSE(pointer.Pressed()) << "the lifted deck's gesture ended with its handler";
    tw.Move(CellAt(3, 3));
    tw.Release(CellAt(3, 3));
    Settle();
    tw.Advance(0.35);
    EXPECT_EQ(deck(0).Object()->Parent(), screen.slots[0].Get()) << "flown back into its slot";
    EXPECT_EQ(deck(0).Object()->LocalPosition(), rt::Vec3(0, 0, 0));
    EXPECT_TRUE(deck(0).Object()->blocksPointer);
    EXPECT_EQ(DeckValues(0), (std::vector<int>{3, 5}));
    EXPECT_TRUE(drag(0).Enabled() && drag(1).Enabled());

    DragTo(0, 3, 1);  // and it can be played
    EXPECT_EQ(gc().FirstDropLocations(), (std::vector<XY>{{3, 1}, {4, 1}}));
}

TEST_F(DragTest, APressOnADeckDuringTheLockBeginsTheDragWhenTheDecksReopen) {
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "pressed and moved during the lock" : "pressed and held still");
        SetDecks({{1, {3, 5}}, {0, {6}}, {7, {1, 2, 4}}});
        SetBoard({});
        tw.Advance(0.7);
        DragTo(2, 4, 4);
        ASSERT_NE(gc().GetDropState(), DropState::CanDrag);
        ASSERT_FALSE(drag(0).Enabled()) << "locked while the move plays out";
        rt::PointerRouter& pointer = tw->Pointer();
        const rt::Vec2 from = At(deck(0).Object()->Child(0));
        pointer.Press(from);
        const rt::Vec2 held = moved ? from + rt::Vec2{0, 60} : from;
        if (moved) pointer.Move(held);
        Settle();
        tw.Step();
        EXPECT_TRUE(pointer.Dragging()) << "the press became the drag the moment the decks reopened";
        EXPECT_NE(deck(0).Object()->Parent(), screen.slots[0].Get()) << "deck 0 is lifted";
        const rt::Vec3 lifted = deck(0).Object()->WorldPosition();
        EXPECT_NEAR(lifted.x, held.x, 1.0f);
        EXPECT_NEAR(lifted.y, held.y + drag(0).yOffset, 1.0f) << "held under the pointer at once";

        const rt::Vec2 to =
            CellAt(1, 1) - (At(deck(0).Object()->Child(0)) - At(deck(0).Object())) - rt::Vec2{0, drag(0).yOffset};
        tw.Move(to);
        tw.Release(to);
        EXPECT_EQ(gc().FirstDropLocations(), (std::vector<XY>{{1, 1}, {2, 1}}));
        Settle();
    }
}

TEST_F(DragTest, AnEmptyDeckIsNoTarget) {
    SetDecks({{0, {6}}});
    tw.Advance(0.7);
    const rt::Vec2 slot = At(screen.slots[1].Get());
    EXPECT_EQ(tw->Pointer().HitTest(slot), nullptr);
    tw.Drag(slot, CellAt(3, 3));
    EXPECT_EQ(gc().GetDropState(), DropState::CanDrag);
    EXPECT_EQ(CountOneShots("sfx_invalid") + CountOneShots("sfx_drop"), 0);
}

}  // namespace
}  // namespace veltrane::testing
