// Two games side by side in one process: every manager and switch belongs to its own world, so
// what is played in one never shows in the other, and each plays exactly as it would alone.
#include <gtest/gtest.h>

#include "core/deck/DragScript.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "rewards/DealManager.h"
#include "runtime/Random.h"
#include "settings/CascadePreview.h"
#include "settings/ColourAid.h"
#include "tools/sim/SimGame.h"

using namespace veltrane;
using namespace veltrane::sim;

namespace {

nlohmann::ordered_json State(const SimGame& game) { return game.StateLine(0, true, 0); }

}  // namespace

TEST(TwoWorlds, MovesInOneGameNeverReachTheOther) {
    // The same seed deals the same decks in all three, so an untouched game is told by its state.
    SimGame alone({"", 5}, Difficulty::Normal);
    SimGame played({"", 5}, Difficulty::Normal);
    SimGame other({"", 5}, Difficulty::Normal);
    alone.Open();
    played.Open();
    other.Open();
    const auto untouched = State(other);
    ASSERT_EQ(State(played), untouched);

    rt::Random pick(3);
    int moves = 0;
    for (; moves < 15 && !played.Over(); ++moves) {
        const std::vector<SimMove> choices = played.ValidMoves(false);
        ASSERT_FALSE(choices.empty());
        const SimMove move = choices[static_cast<size_t>(played.ChooseGreedy(choices, pick))];
        ASSERT_TRUE(played.Play(move).valid);
        other.World().Advance(0.5);  // the other world runs on meanwhile, untouched
        ASSERT_TRUE(alone.Play(move).valid);
        ASSERT_EQ(State(played), State(alone)) << "move " << moves << " played as it would alone";
    }
    ASSERT_GT(played.Controller().TotalScore(), 0) << "the moves scored";
    EXPECT_EQ(State(other), untouched);
    EXPECT_EQ(DealManager::Instance(other.World())->rotationLeft, untouched["rotationLeft"].get<int>());
}

TEST(TwoWorlds, SwitchesAndHeldGamesStayInTheirWorld) {
    SimGame first({"", 1}, Difficulty::Easy);
    SimGame second({"", 1}, Difficulty::Hard);
    first.Open();
    second.Open();
    EXPECT_EQ(GameHolder::CurrentDifficulty(first.World()), Difficulty::Easy);
    EXPECT_EQ(GameHolder::CurrentDifficulty(second.World()), Difficulty::Hard);

    DragScript::SwitchesOf(first.World()).snapToNearestPlacement = false;
    ColourAid::Set(first.World(), true);
    CascadePreview::Set(first.World(), true);
    EXPECT_TRUE(DragScript::SwitchesOf(second.World()).snapToNearestPlacement);
    EXPECT_FALSE(ColourAid::On(second.World()));
    EXPECT_FALSE(CascadePreview::On(second.World()));
    EXPECT_TRUE(ColourAid::On(first.World()));
}
