#pragma once
// The real game screen in a headless world on a simulated clock (1/60 s frames), driven by
// moves instead of a hand: the simulator's and the benchmark's engine.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/grid/XY.h"
#include "core/rules/GameState.h"
#include "core/screen/GameScreen.h"
#include "core/types/Difficulty.h"
#include "runtime/headless/TestWorld.h"
#include "tools/sim/SimScript.h"

namespace veltrane {
class GameController;
}

namespace veltrane::sim {

struct SimOptions {
    /// Empty: a fresh temporary folder (in memory where the system has one), removed afterwards.
    std::string dataDir;
    uint64_t seed = 1;
    /// Frames in which nothing would happen are skipped (the results are the same, frame for
    /// frame); off, every frame of 1/60 s is stepped.
    bool skipEmptyFrames = true;
    /// Saves are written by a thread of their own, as the game does; off, each at once.
    bool writeBehind = true;
};

class SimGame {
public:
    SimGame(const SimOptions& options, Difficulty difficulty);
    ~SimGame();

    /// Opens the game screen (continuing a saved game of the difficulty) and waits for the decks.
    void Open();
    /// Applies a script's set-up, then hands over to the game flow as after a move.
    void Apply(const SimScript& script);

    struct Result {
        bool valid = false;
        double seconds = 0;
    };
    /// Drops deck's piece turned `rotation` quarter turns with its first cell on (x, y).
    Result Play(const SimMove& move);
    /// The placements that are possible now (unturned unless turning is allowed).
    std::vector<SimMove> ValidMoves(bool withTurns) const;
    /// How many resting cells the placement would touch with an equal value.
    int Touches(const SimMove& move) const;
    /// The index of a move touching the most equal cells, ties broken by `pick`; -1 when
    /// there is no move.
    int ChooseGreedy(const std::vector<SimMove>& choices, rt::Random& pick) const;

    /// The game on the screen as the rules model: board, decks, deal, score and rotations.
    rules::GameState Model() const;

    bool Over() const;
    nlohmann::ordered_json StateLine(int moveIndex, bool valid, double seconds) const;
    /// Lets the game-over sequence run to its end.
    void FinishGameOver();

    GameController& Controller() const;
    rt::TestWorld& World() { return *tw; }
    const std::array<rt::Ref<Deck>, 3>& Decks() const { return screen.decks; }
    const GameScreen& Screen() const { return screen; }
    /// The moved deck's cell offsets for the move's turn, and the board cells they cover.
    std::vector<XY> Offsets(const SimMove& move) const;
    std::vector<XY> Targets(const SimMove& move) const;

private:
    void WaitForDecks();
    std::unique_ptr<rt::TestWorld> tw;
    std::string tempDir;
    Difficulty difficulty;
    GameScreen screen;
};

}  // namespace veltrane::sim
