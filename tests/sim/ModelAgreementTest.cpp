// The rules model against the game itself: whole games played move by move on the real game
// screen and in the model side by side, every board, deck, score, rotation and achievement
// compared after every move; and the model's piece shapes against the decks' own layout.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/board/Base.h"
#include "core/board/GamePiece.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckLayout.h"
#include "core/flow/BoardRecord.h"
#include "core/flow/GameController.h"
#include "core/rules/GameState.h"
#include "core/rules/PieceShapes.h"
#include "profile/User.h"
#include "rewards/DealManager.h"
#include "runtime/Log.h"
#include "tools/sim/ModelPlayer.h"
#include "tools/sim/ModelScript.h"
#include "tools/sim/SimGame.h"

namespace veltrane::sim {
namespace {

std::vector<int32_t> ModelBoard(const rules::GameState& m) {
    std::vector<int32_t> out;
    for (int y = 0; y < m.board.side; ++y)
        for (int x = 0; x < m.board.side; ++x) out.push_back(m.board.At({x, y}));
    return out;
}

rules::Decks SceneDecks(const SimGame& game) {
    rules::Decks out{};
    for (size_t i = 0; i < 3; ++i) {
        const Deck& d = *game.Decks()[i];
        if (!d.HasCells()) continue;
        out[i].type = static_cast<int8_t>(d.pieceType);
        const auto cells = d.Cells();
        out[i].count = static_cast<int8_t>(cells.size());
        for (size_t k = 0; k < cells.size() && k < 4; ++k) out[i].values[k] = static_cast<int8_t>(cells[k]->value);
    }
    return out;
}

uint16_t SceneAchievements(const SimGame& game, Difficulty d) {
    uint16_t bits = 0;
    const User* user = game.Controller().LocalUser();
    if (auto it = user->achievements.find(d); it != user->achievements.end())
        for (int a : it->second) bits = static_cast<uint16_t>(bits | (1u << a));
    return bits;
}

TEST(ModelAgreementTest, GamesPlayedOnTheScreenAndInTheModelStayEqualMoveByMove) {
    rt::Log::SetQuiet(true);
    int moves = 0, nines = 0, refills = 0, overs = 0;
    for (Difficulty d : kAllDifficulties) {
        for (bool greedy : {true, false}) {
            SimGame game({"", 21 + static_cast<uint64_t>(d)}, d);
            game.Open();
            SimScript turns;
            turns.rotations = 100000;
            game.Apply(turns);
            rules::GameState model = rules::GameState::NewGame(d, game.Controller().Recorder().Current().seed);
            model.rotationsLeft = 100000;
            ASSERT_EQ(model.decks, SceneDecks(game));
            rt::Random pick(static_cast<uint64_t>(moves) + 5);
            for (int played = 0; played < 160 && !game.Over(); ++played) {
                const auto choices = game.ValidMoves(true);
                ASSERT_FALSE(choices.empty());
                const size_t chosen = greedy ? static_cast<size_t>(game.ChooseGreedy(choices, pick))
                                             : static_cast<size_t>(pick.Range(0, static_cast<int>(choices.size())));
                const SimMove& m = choices[chosen];
                ASSERT_TRUE(game.Play(m).valid);
                const rules::MoveOutcome out = model.Apply({m.deck, {m.x, m.y}, m.rotation});
                ASSERT_TRUE(out.Played()) << rules::RefusalText(out.refused);
                const GameController& gc = game.Controller();
                const std::string where = std::string(DifficultyName(d)) + " move " + std::to_string(played);
                ASSERT_EQ(ModelBoard(model), BoardRecord::Capture(gc.MyBase(), gc.BoardSize(), gc.deck).onBoardValues)
                    << where;
                ASSERT_EQ(model.decks, SceneDecks(game)) << where;
                ASSERT_EQ(model.score, gc.TotalScore()) << where;
                ASSERT_EQ(model.over, game.Over()) << where;
                ASSERT_EQ(model.rotationsLeft, DealManager::Instance(game.World())->rotationLeft) << where;
                ASSERT_EQ(model.achievements, SceneAchievements(game, d)) << where;
                ASSERT_EQ(model.nines, gc.NinesMade()) << where;
                ASSERT_EQ(model.longestCascade, gc.LongestCascade()) << where;
                ++moves;
                refills += out.refilled;
                overs += out.gameOver;
            }
            nines += model.nines;
        }
    }
    EXPECT_GT(moves, 300);
    EXPECT_GT(refills, 50);
    EXPECT_GT(nines, 5) << "some moves should reach 9";
    EXPECT_GT(overs, 0) << "some games should end";
}

TEST(ModelAgreementTest, AScriptPlaysTheSameWithoutTheScene) {
    // A set-up board and decks: a turned 7 setting off 7-8-9, a turn refused for want of a
    // rotation, a cascade through the dropped cells themselves, a drop off the board. Every line
    // is the same but for the time the scene took.
    SimScript s;
    s.difficulty = Difficulty::Normal;
    s.score = 40;
    s.rotations = 1;
    s.board = std::vector<SimCell>{{1, 0, 7}, {2, 0, 8}, {3, 3, 4}, {4, 4, 4}, {0, 6, 2}, {6, 6, 5}};
    s.decks = std::vector<SimDeck>{{1, {7, 3}}, {8, {4, 5, 6}}, {3, {2, 1, 5}}};
    s.moves = {{0, 0, 0, 1}, {1, 0, 3, 1}, {1, 5, 5, 0}, {2, 6, 0, 0}};
    SimGame game({"", 3}, s.difficulty);
    game.Open();
    game.Apply(s);
    rules::GameState model = ModelFromScript(s, 3);
    const int32_t best = game.Controller().BestScore();
    rules::MoveOutcome outcome;
    int valid = 0;
    for (size_t i = 0; i < s.moves.size(); ++i) {
        const SimMove& m = s.moves[i];
        auto scene = game.StateLine(static_cast<int>(i), game.Play(m).valid, 0);
        model.Apply({m.deck, {m.x, m.y}, m.rotation}, outcome);
        auto alone = ModelStateLine(model, static_cast<int>(i), outcome, best);
        alone.erase("refused");
        EXPECT_EQ(alone.dump(), scene.dump()) << "move " << i;
        valid += outcome.Played();
    }
    EXPECT_EQ(valid, 2) << "one move needs a rotation none is left for, one falls off the board";
    EXPECT_EQ(model.achievements, 1u << 3);
    EXPECT_GT(model.score, 40 + 81);
}

TEST(ModelAgreementTest, PieceShapesAreTheDecksOwnLayout) {
    for (int type = -1; type <= rules::kPieceTypes; ++type)
        for (int turns = 0; turns < 4; ++turns) {
            std::vector<XY> model;
            for (const rules::Cell& c : rules::PieceOffsets(type, turns)) model.push_back(XY(c.x, c.y));
            EXPECT_EQ(model, DeckLayout::BoardOffsets(type, static_cast<RotationState>(turns)))
                << "type " << type << " turned " << turns;
        }
}

}  // namespace
}  // namespace veltrane::sim
