/*
 * Replays a recorded game through a SimGame and compares where it ends with what the replay
 * claims. CheckReplayBytes decodes and then hands over to CheckReplay, which gives the game holder
 * the replay, opens the screen and feeds it the moves one by one. The first problem found becomes
 * the error, and ok is set only when there is none.
 */
#include "tools/sim/ReplayCheck.h"

#include <memory>
#include <mutex>

#include "core/board/Base.h"
#include "core/flow/BoardRecord.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/replay/ReplayCodec.h"
#include "tools/sim/SimGame.h"

namespace veltrane::sim {
namespace {

std::mutex& CheckLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

ReplayCheckResult CheckReplay(const Replay& replay, const ReplayCheckOptions& options) {
    // Declared first, so it is released last: the game below is torn down while the lock is still
    // held.
    std::lock_guard<std::mutex> hold(CheckLock());
    ReplayCheckResult out;
    SimOptions sim;
    sim.seed = 1;  // the world's random only moves particles; the deal is the replay's seed
    SimGame game(sim, replay.difficulty);
    // This has to come before Open, which waits for the first decks to be dealt. The holder gets
    // its own copy of the replay.
    if (GameHolder* holder = GameHolder::instance.Get()) holder->playback = std::make_shared<const Replay>(replay);
    game.Open();

    for (const ReplayMove& m : replay.moves) {
        // Checked before Play, which would refuse such a move too, but with the less exact message
        // below.
        if (game.Over()) {
            out.error = "move " + std::to_string(out.movesPlayed + 1) + " comes after the game ended";
            break;
        }
        if (!game.Play(SimMove{m.deck, m.x, m.y, m.turns}).valid) {
            out.error = "move " + std::to_string(out.movesPlayed + 1) + " is not possible (deck " +
                        std::to_string(m.deck + 1) + " on " + std::to_string(m.x) + "," + std::to_string(m.y) + ")";
            break;
        }
        ++out.movesPlayed;
    }
    GameController& gc = game.Controller();
    out.score = gc.totalScore;
    out.gameOver = game.Over();
    const Base* board = gc.myBase.Get();
    out.board = BoardRecord::Capture(board, gc.BoardSize(), gc.deck).onBoardValues;
    if (out.error.empty() && options.requireGameOver && !out.gameOver)
        out.error = "the game has not ended after the last move";
    if (out.error.empty() && options.requireStatedScore && out.score != replay.finalScore)
        out.error = "the moves reach " + std::to_string(out.score) + " points, the replay states " +
                    std::to_string(replay.finalScore);
    out.ok = out.error.empty();
    return out;
}

// Bytes that do not decode return at once with score 0 and an empty board, without waiting for the
// lock.
ReplayCheckResult CheckReplayBytes(std::span<const uint8_t> bytes, const ReplayCheckOptions& options) {
    ReplayDecodeResult decoded = DecodeReplay(bytes);
    if (!decoded) {
        ReplayCheckResult out;
        out.error = "not a usable replay: " + decoded.error;
        return out;
    }
    return CheckReplay(*decoded.replay, options);
}

}  // namespace veltrane::sim
