#include "core/replaycheck/ReplayCheck.h"

#include "core/replay/ReplayCodec.h"
#include "core/rules/GameState.h"

namespace veltrane {

ReplayCheckResult CheckReplay(const Replay& replay, const ReplayCheckOptions& options) {
    ReplayCheckResult out;
    rules::GameState game = rules::GameState::NewGame(replay.difficulty, replay.seed);
    game.turnsFree = true;
    rules::MoveOutcome outcome;
    const bool timed = options.deadline != std::chrono::steady_clock::time_point::max();
    for (const ReplayMove& m : replay.moves) {
        // The clock is read now and then: a move costs far less than reading it.
        if (timed && out.movesPlayed % 256 == 0 && std::chrono::steady_clock::now() >= options.deadline) {
            out.timedOut = true;
            out.error = "the check ran out of time after " + std::to_string(out.movesPlayed) + " moves";
            break;
        }
        if (game.over) {
            out.error = "move " + std::to_string(out.movesPlayed + 1) + " comes after the game ended";
            break;
        }
        game.Apply({m.deck, {m.x, m.y}, m.turns}, outcome);
        if (!outcome.Played()) {
            out.error = "move " + std::to_string(out.movesPlayed + 1) + " is not possible (deck " +
                        std::to_string(m.deck + 1) + " on " + std::to_string(m.x) + "," + std::to_string(m.y) +
                        "): " + rules::RefusalText(outcome.refused);
            break;
        }
        ++out.movesPlayed;
    }
    out.score = game.score;
    out.gameOver = game.over;
    const int side = game.board.side;
    out.board.reserve(static_cast<size_t>(side * side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) out.board.push_back(game.board.At({x, y}));
    if (out.error.empty() && options.requireGameOver && !out.gameOver)
        out.error = "the game has not ended after the last move";
    if (out.error.empty() && options.requireStatedScore && out.score != replay.finalScore)
        out.error = "the moves reach " + std::to_string(out.score) + " points, the replay states " +
                    std::to_string(replay.finalScore);
    out.ok = out.error.empty();
    return out;
}

ReplayCheckResult CheckReplayBytes(std::span<const uint8_t> bytes, const ReplayCheckOptions& options) {
    ReplayDecodeResult decoded = DecodeReplay(bytes);
    if (!decoded) {
        ReplayCheckResult out;
        out.error = "not a usable replay: " + decoded.error;
        return out;
    }
    return CheckReplay(*decoded.replay, options);
}

}  // namespace veltrane
