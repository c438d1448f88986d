#pragma once
// The real game screen in a headless world with a fixed seed, plus direct set-up of the board
// and the decks, and moves made through the game's own drop.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/board/Base.h"
#include "core/board/BoardQuery.h"
#include "core/board/GamePiece.h"
#include "core/board/GridCell.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckController.h"
#include "core/deck/DeckLayout.h"
#include "core/deck/DragScript.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/flow/IScoreFeedback.h"
#include "core/flow/Parameters.h"
#include "core/screen/GameScreen.h"
#include "profile/LoginManager.h"
#include "rewards/DealManager.h"
#include "runtime/headless/TestWorld.h"

namespace veltrane::testing {

struct Cell {
    int x, y, value;
};

struct DeckSetup {
    int type = -1;  // -1: leave the deck empty
    std::vector<int> values;
};

/// What the controller reports to the score feedback, in order.
class RecordedFeedback : public rt::Component, public IScoreFeedback {
public:
    struct Points {
        int32_t points;
        rt::Vec3 where;
        int steps;
    };
    std::vector<Points> points;
    std::vector<int> cascades;
    std::vector<float> noRoom;
    void ShowPoints(int32_t p, rt::Vec3 where, int steps) override { points.push_back({p, where, steps}); }
    void ShowCascade(int steps) override { cascades.push_back(steps); }
    void ShowNoRoom(float seconds) override { noRoom.push_back(seconds); }
};

class GameFixture : public ::testing::Test {
protected:
    /// A world whose own random starts from worldSeed (effects, particles, a fresh deal's seed).
    explicit GameFixture(uint64_t worldSeed = 7) : tw(Seeded(worldSeed)) {}
    rt::TestWorld tw;
    static rt::TestWorld::Options Seeded(uint64_t seed) {
        rt::TestWorld::Options o;
        o.seed = seed;
        return o;
    }
    GameScreen screen;

    /// Opens the game screen of the difficulty and lets the first refill happen.
    void Open(Difficulty difficulty = Difficulty::Easy) {
        EnsureManagers();
        GameHolder::Instance(tw)->difficulty = difficulty;
        if (!tw->HasScreen(kGameScreenName))
            RegisterGameScreen(tw.world(), GameScreenAuthoring::Defaults(), kGameScreenName,
                               [this](const GameScreen& s) { screen = s; });
        tw->LoadScreenNow(kGameScreenName);
        tw.Step();
        tw.Advance(0.3);
    }

    /// The run's managers, as the start-up screens leave them.
    void EnsureManagers() {
        if (!GameHolder::Instance(tw)) tw->CreateObject("GameHolder")->AddComponent<GameHolder>();
        if (!DealManager::Instance(tw)) tw->CreateObject("DealManager")->AddComponent<DealManager>();
        if (!LoginManager::Instance(tw)) tw->CreateObject("LoginManager")->AddComponent<LoginManager>();
    }

    GameController& gc() { return *screen.gameController; }
    /// Records what the controller tells the score feedback from now on.
    RecordedFeedback& RecordFeedback() {
        auto* seen = tw->CreateObject("Feedback")->AddComponent<RecordedFeedback>();
        gc().scoreFeedback = seen->Object();
        return *seen;
    }
    Base& board() { return *gc().MyBase(); }
    Deck& deck(int i) { return *screen.decks[static_cast<size_t>(i)]; }
    DragScript& drag(int i) { return *screen.drags[static_cast<size_t>(i)]; }

    /// Replaces every resting piece by these.
    void SetBoard(const std::vector<Cell>& cells) {
        for (int x = 0; x < board().size; ++x)
            for (int y = 0; y < board().size; ++y)
                if (rt::GameObject* c = board().Cell(x, y))
                    for (rt::GameObject* child : c->Children()) tw->DestroyImmediate(child);
        for (const Cell& c : cells) ASSERT_NE(gc().CreateBoardPiece(c.x, c.y, c.value), nullptr);
    }

    /// Empties every deck, then fills the given ones, in one frame.
    void SetDecks(const std::vector<DeckSetup>& decks) {
        for (int i = 0; i < 3; ++i) deck(i).Clear();
        for (size_t i = 0; i < decks.size() && i < 3; ++i)
            if (decks[i].type >= 0) deck(static_cast<int>(i)).CreateItems(decks[i].type, decks[i].values);
    }

    /// Drops deck i's piece, unturned or as it shows, with its first cell on (x, y).
    void Drop(int i, int x, int y) {
        std::vector<GridCell*> targets;
        const auto offsets = DeckLayout::BoardOffsets(deck(i).pieceType, drag(i).rotationState);
        for (const XY& t : BoardQuery::Cover(offsets, XY(x, y))) {
            ASSERT_TRUE(BoardQuery::InBounds(t, board().size)) << "off the board";
            targets.push_back(board().Cell(t.posx, t.posy)->GetComponent<GridCell>());
        }
        drag(i).DropAt(targets);
    }

    /// Puts a single cell in deck 0 (and a pair in deck 1), drops it and steps the frame that
    /// runs the first pass.
    void DropSingle(int value, int x, int y) {
        SetDecks({{0, {value}}, {1, {1, 2}}});
        Drop(0, x, y);
        tw.Step();
    }

    /// Steps until the move is over; returns the seconds it took.
    double Settle(double maxSeconds = 10) {
        const double start = tw->Time();
        EXPECT_TRUE(tw.StepUntil(
            [&] { return gc().GetDropState() == DropState::CanDrag || gc().GetDropState() == DropState::GameOver; },
            maxSeconds));
        return tw->Time() - start;
    }

    /// The move a player hunting points makes: the best score of every move, tried on a copy of
    /// the rules' state; ties go to the first found. With `turns`, turned pieces are tried too.
    static std::optional<rules::Move> BestScoringMove(const rules::GameState& state, bool turns) {
        std::optional<rules::Move> best;
        int32_t bestScore = -1;
        for (int slot = 0; slot < 3; ++slot)
            for (int t = 0; t < (turns ? 4 : 1); ++t)
                for (int y = 0; y < state.board.side; ++y)
                    for (int x = 0; x < state.board.side; ++x) {
                        const rules::Move m{slot, {x, y}, t};
                        if (state.Check(m) != rules::Refusal::None) continue;
                        rules::GameState copy = state;
                        copy.Apply(m);
                        // A turned drop must be worth it, else the rotations run out at once.
                        const int32_t gain = copy.score - state.score - (t > 0 ? 1 : 0);
                        if (gain > bestScore) bestScore = gain, best = m;
                    }
        return best;
    }

    int Value(int x, int y) {
        GamePiece* p = board().GetGamePiece(x, y);
        return p ? p->value : 0;
    }

    std::vector<int> DeckValues(int i) {
        std::vector<int> out;
        for (GamePiece* p : deck(i).Cells()) out.push_back(p->value);
        return out;
    }

    std::vector<int32_t> Achievements(Difficulty d) {
        auto& a = LoginManager::Instance(tw)->localUser->achievements;
        return a.count(d) ? a[d] : std::vector<int32_t>{};
    }

    int CountOneShots(const std::string& clip) {
        int n = 0;
        for (auto& c : tw.Audio().calls) n += c.what == "oneshot" && c.clip == clip;
        return n;
    }
};

}  // namespace veltrane::testing
