/*
 * Decodes a replay, refuses it if it is too long, and plays the rest to find the score. The
 * difficulty, seed and day handed back are what the file states, while the score and move count
 * come from playing it. Matching them against a leaderboard is left to the caller.
 */
#include "server/verify/ReplayRules.h"

#include "core/replay/ReplayCodec.h"
#include "runtime/Log.h"
#include "tools/sim/ReplayCheck.h"

namespace vs {

ReplayOutcome ReplayWithRules(const std::string& bytes, unsigned maxMoves) {
    rt::Log::SetQuiet(true);
    const veltrane::ReplayDecodeResult decoded = veltrane::DecodeReplay(std::string_view(bytes));
    if (!decoded) return ReplayOutcome::Failed(decoded.error);
    const veltrane::Replay& replay = *decoded.replay;
    // Tested before any move is played, so an overlong replay costs only its decoding. Exactly
    // maxMoves moves are still accepted.
    if (replay.moves.size() > maxMoves)
        return ReplayOutcome::Failed("the replay has " + std::to_string(replay.moves.size()) + " moves, more than " +
                                     std::to_string(maxMoves));
    // What counts is the score the moves reach, whatever the file states and wherever it ends.
    veltrane::sim::ReplayCheckOptions options;
    options.requireGameOver = false;
    options.requireStatedScore = false;
    const veltrane::sim::ReplayCheckResult result = veltrane::sim::CheckReplay(replay, options);
    if (!result.ok) return ReplayOutcome::Failed(result.error);
    ReplayOutcome outcome;
    outcome.ok = true;
    outcome.difficulty = replay.difficulty;
    outcome.seed = replay.seed;
    outcome.dailyDay = replay.daily;
    outcome.score = result.score;
    outcome.moves = result.movesPlayed;
    return outcome;
}

}  // namespace vs
