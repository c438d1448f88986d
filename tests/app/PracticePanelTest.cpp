// Practice on the decorated game screen: the menu's practice entries, the "Coach" button's
// hint (a move the rules allow, previewed as it plays out), "Undo", and the buttons' places in
// both window shapes.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/screens/MainMenuScreen.h"
#include "app/screens/Screens.h"
#include "core/board/Base.h"
#include "core/board/BoardQuery.h"
#include "core/board/GridCell.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckLayout.h"
#include "core/deck/DragScript.h"
#include "core/flow/BoardRecord.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/practice/CoachPreview.h"
#include "presentation/board/CascadePreviewView.h"
#include "presentation/panels/RotationLeftDisplay.h"
#include "presentation/panels/SettingsWiring.h"
#include "presentation/practice/PracticePanel.h"
#include "runtime/ScreenShape.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Text.h"
#include "settings/CascadePreview.h"
#include "tests/app/WorldBox.h"

namespace veltrane {
namespace {

using testing::Box;
using testing::WorldBox;

struct PracticePanelTest : ::testing::Test {
    rt::TestWorld tw;

    void SetUp() override {
        tw->Device().language = "en_GB.UTF-8";
        screens::InstallGameContent(tw.world());
        tw->RegisterScreen("Blank", [](rt::World&) {});
        tw->LoadScreenNow("Blank");
        CreateSettingsManagers(tw.world());
        if (!GameHolder::Instance(tw)) tw->CreateObject("GameHolder")->AddComponent<GameHolder>();
        tw.Step(2);
        Resize(540, 960);
    }
    void Resize(int w, int h) {
        tw.Platform().width = w;
        tw.Platform().height = h;
        rt::ScreenShape::Of(tw.world()).Set(w, h);
        tw.Step();
    }
    /// Practice on the board of `d`, as its menu entry starts it.
    void OpenPractice(Difficulty d, uint64_t seed) {
        tw->LoadScreenNow(screens::kMainMenuScreen);
        tw.Advance(2);
        ASSERT_NE(GameHolder::Instance(tw).Get(), nullptr);
        GameHolder::Instance(tw)->nextDeckSeed = seed;
        rt::GameObject* entry = tw->FindByName(std::string("Practice") + DifficultyName(d));
        ASSERT_NE(entry, nullptr);
        tw.Tap(entry);
        ASSERT_TRUE(tw.StepUntil([&] { return tw->FindWithTag("GameController") != nullptr; }, 5));
        tw.Advance(1.5);
    }
    GameController& Game() { return *tw->FindWithTag("GameController")->GetComponent<GameController>(); }
    Base& Board() { return *Game().MyBase(); }
    PracticePanel& Panel() { return *tw->FindByName("PracticePanel")->GetComponent<PracticePanel>(); }
    CascadePreviewView& Preview() { return *Board().Object()->GetComponent<CascadePreviewView>(); }
    bool Settle() {
        return tw.StepUntil(
            [&] { return Game().GetDropState() == DropState::CanDrag || Game().GetDropState() == DropState::GameOver; },
            10);
    }
    /// Plays the move as the player does: taps to turn the piece, drops it on its cells.
    void Play(const rules::Move& m) {
        DragScript& drag = *Game().deck[static_cast<size_t>(m.slot)]->Object()->GetComponent<DragScript>();
        for (int t = 0; t < m.turns; ++t) drag.Rotate();
        std::vector<GridCell*> targets;
        const Deck& deck = *Game().deck[static_cast<size_t>(m.slot)];
        for (const XY& c : BoardQuery::Cover(DeckLayout::BoardOffsets(deck.pieceType, drag.rotationState),
                                             XY(m.anchor.x, m.anchor.y)))
            targets.push_back(Board().Cell(c.posx, c.posy)->GetComponent<GridCell>());
        drag.DropAt(targets);
        ASSERT_TRUE(Settle());
    }
};

TEST_F(PracticePanelTest, TheCoachsHintIsARulesMovePreviewedAsItPlaysAndUndoTakesItBack) {
    // The preview setting is off: the hint is asked for, so it shows all the same.
    ASSERT_FALSE(CascadePreview::On(tw));
    OpenPractice(Difficulty::Normal, 17);
    ASSERT_TRUE(Game().Practice());
    EXPECT_EQ(Game().GetDifficulty(), Difficulty::Normal);
    ASSERT_NE(tw->FindByName("Difficulty"), nullptr);
    EXPECT_NE(tw->FindByName("Difficulty")->GetComponent<rt::Text>()->text.find("Practice"), std::string::npos);
    EXPECT_NE(tw->FindByName("Difficulty")->GetComponent<rt::Text>()->text.find("7×7"), std::string::npos);

    int scored = 0;
    for (int n = 0; n < 12 && Game().GetDropState() == DropState::CanDrag; ++n) {
        SCOPED_TRACE("move " + std::to_string(n + 1));
        tw.Tap(tw->FindByName("Coach"));
        tw.Step();
        ASSERT_TRUE(Panel().Hint().has_value());
        const rules::Move m = *Panel().Hint();
        const rules::GameState before = Game().State();
        ASSERT_EQ(before.Check(m), rules::Refusal::None) << "the coach's move is one the rules allow";
        ASSERT_TRUE(Preview().Showing());
        rules::GameState after = before;
        after.Apply(m);
        EXPECT_EQ(Preview().Shown().points, after.score - before.score) << "the preview's points are the move's";
        scored += after.score > before.score;
        rt::GameObject* ghost = tw->FindByName("CoachHint");
        ASSERT_NE(ghost, nullptr) << "the piece's numbers over its cells";
        EXPECT_EQ(ghost->ChildCount(), practice::CoachHover(before, m).cells.size());
        EXPECT_EQ(BoardRecord::ShownBoard(&Board(), before.board.side), before.board) << "a hint moves nothing";

        Play(m);
        EXPECT_EQ(Game().State().board, after.board);
        EXPECT_EQ(Game().State().score, after.score);
        EXPECT_FALSE(Panel().Hint().has_value()) << "the hint ends with the move";
    }
    EXPECT_GT(scored, 0);

    // A turned move spends the practice game's own turns, and the counter shows them.
    auto* counter = tw->FindByName("RotationLeftDisplay")->GetComponent<RotationLeftDisplay>();
    const int turnsBefore = Game().State().rotationsLeft;
    ASSERT_GT(turnsBefore, 0);
    std::optional<rules::Move> turned;
    for (int slot = 0; slot < 3 && !turned; ++slot)
        for (int i = 0; i < Board().size * Board().size && !turned; ++i) {
            const rules::Move m{slot, {i % Board().size, i / Board().size}, 1};
            if (Game().State().decks[static_cast<size_t>(slot)].count >= 2 &&
                Game().State().Check(m) == rules::Refusal::None)
                turned = m;
        }
    ASSERT_TRUE(turned.has_value());
    Play(*turned);
    tw.Step();
    EXPECT_EQ(Game().State().rotationsLeft, turnsBefore - 1);
    EXPECT_EQ(counter->myCount, turnsBefore - 1);

    // Undo from the button: the position before the last move, with no hint left over it.
    const size_t played = Game().PracticeState().Moves().size();
    tw.Tap(tw->FindByName("Coach"));
    tw.Step();
    ASSERT_TRUE(Preview().Showing());
    tw.Tap(tw->FindByName("Undo"));
    tw.Step();
    EXPECT_EQ(Game().PracticeState().Moves().size(), played - 1);
    EXPECT_FALSE(Preview().Showing());
    EXPECT_FALSE(Panel().Hint().has_value());
    EXPECT_EQ(tw->FindByName("CoachHint"), nullptr);
    EXPECT_EQ(counter->myCount, turnsBefore) << "undo gives the turn back";
    EXPECT_EQ(BoardRecord::ShownBoard(&Board(), Board().size), Game().State().board);
}

TEST_F(PracticePanelTest, EveryBoardHasAPracticeEntryAndAnOrdinaryGameHasNoPracticeControls) {
    for (Difficulty d : kAllDifficulties) {
        SCOPED_TRACE(DifficultyName(d));
        OpenPractice(d, 3);
        EXPECT_TRUE(Game().Practice());
        EXPECT_EQ(Game().GetDifficulty(), d);
        EXPECT_NE(tw->FindByName("PracticePanel"), nullptr);
    }
    tw->LoadScreenNow(screens::kMainMenuScreen);
    tw.Advance(2);
    tw.Tap(tw->FindByName("StartEasy"));
    tw.Advance(2);
    if (rt::GameObject* play = tw->FindByName("Play")) {  // a new player's instructions first
        tw.Tap(play);
        tw.Advance(2);
    }
    ASSERT_NE(tw->FindWithTag("GameController"), nullptr);
    EXPECT_FALSE(Game().Practice());
    EXPECT_EQ(tw->FindByName("PracticePanel"), nullptr);
}

TEST_F(PracticePanelTest, TheButtonsStandClearOfTheBoardTheDecksAndTheBars) {
    OpenPractice(Difficulty::Hard, 5);
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Resize(w, h);
        tw.Step();
        const Box undo = WorldBox(tw->FindByName("Undo")), coach = WorldBox(tw->FindByName("Coach"));
        EXPECT_FALSE(undo.Overlaps(coach));

        for (const char* name :
             {"BoardFrame", "DeckSlot0", "DeckSlot1", "DeckSlot2", "Restart", "Settings", "Achievements", "Score",
              "BestScore", "Logo", "Difficulty", "Home", "RotationLeftDisplay"}) {
            rt::GameObject* o = tw->FindByName(name);
            ASSERT_NE(o, nullptr) << name;
            const Box b = WorldBox(o);
            EXPECT_FALSE(undo.Overlaps(b)) << "Undo " << undo << " over " << name << " " << b;
            EXPECT_FALSE(coach.Overlaps(b)) << "Coach " << coach << " over " << name << " " << b;
        }
    }
}

}  // namespace
}  // namespace veltrane
