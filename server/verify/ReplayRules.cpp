#include "server/verify/ReplayRules.h"

#include "core/replay/ReplayCodec.h"
#include "core/replaycheck/ReplayCheck.h"

namespace vs {

ReplayOutcome ReplayWithRules(const std::string& bytes, unsigned maxMoves,
                              std::chrono::steady_clock::time_point deadline) {
    const veltrane::ReplayDecodeResult decoded = veltrane::DecodeReplay(std::string_view(bytes));
    if (!decoded) return ReplayOutcome::Failed(decoded.error);
    const veltrane::Replay& replay = *decoded.replay;
    if (replay.moves.size() > maxMoves)
        return ReplayOutcome::Failed("the replay has " + std::to_string(replay.moves.size()) + " moves, more than " +
                                     std::to_string(maxMoves));
    // What counts is the score the moves reach, whatever the file states and wherever it ends.
    veltrane::ReplayCheckOptions options;
    options.requireGameOver = false;
    options.requireStatedScore = false;
    options.deadline = deadline;
    const veltrane::ReplayCheckResult result = veltrane::CheckReplay(replay, options);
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
