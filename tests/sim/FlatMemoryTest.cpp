// A long run keeps its memory flat: hundreds of games in one simulator leave the resident
// memory where the first games took it (what the headless runtime records is bounded).
#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/Log.h"
#include "tools/sim/SimGame.h"

namespace veltrane::sim {
namespace {

long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

void PlayGames(SimGame& game, int count) {
    rt::Random& pick = game.World()->Rand();
    for (int g = 0; g < count; ++g) {
        game.Open();
        for (int moves = 0; !game.Over() && moves < 2000; ++moves) {
            const auto choices = game.ValidMoves(false);
            if (choices.empty() || !game.Play(choices[pick.Range(0, static_cast<int>(choices.size()))]).valid) break;
        }
        game.FinishGameOver();
    }
}

TEST(FlatMemoryTest, HundredsOfGamesKeepTheResidentMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back for a while on purpose: the figure means nothing.
    GTEST_SKIP() << "resident memory is not the program's own under AddressSanitizer";
#endif
    rt::Log::SetQuiet(true);
    SimGame game({}, Difficulty::Easy);
    PlayGames(game, 60);  // caches, fonts of the log, the allocator's pools: all warm
    const long warm = ResidentKb();
    PlayGames(game, 300);
    const long after = ResidentKb();
    ASSERT_GT(warm, 0);
    // Each game used to keep a few kB for good (a long game 20 kB): 300 short ones made 2 MB.
    EXPECT_LT(after - warm, 1024) << "resident memory grew from " << warm << " kB to " << after << " kB";
}

}  // namespace
}  // namespace veltrane::sim
