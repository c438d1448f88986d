#pragma once
// The leaderboards the server knows, which of them verify their entries' replays, and the
// judgement of one entry against what its replay showed.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/dialect/Path.h"
#include "server/verify/ReplayOutcome.h"

namespace vs {

/// An entry's location: board / user id, or for the daily boards board / day / user id.
struct BoardEntry {
    Path path;
    veltrane::Difficulty difficulty = veltrane::Difficulty::Normal;
    std::optional<std::string> dayKey;  ///< daily boards: the key of the board's day as written
};

class ScoreBoards {
public:
    /// Every board the game writes: the three of the difficulties and the daily one.
    static std::vector<std::string> KnownBoards();
    /// Checks the names; false with a reason on one the game does not write.
    static bool CheckNames(const std::vector<std::string>& boards, std::string& error);

    explicit ScoreBoards(const std::vector<std::string>& verified = {});

    bool Verifies(const std::string& board) const { return verified.count(board) > 0; }
    bool VerifiesAny() const { return !verified.empty(); }
    /// Whether a write below the root's child `name` may reach a verified entry or its replay.
    bool Reaches(const std::string& name) const;
    /// Whether a write at the root with this body may: its keys as they parse (an escaped
    /// name is the name), without building the tree. A body that is no JSON reaches none.
    bool BodyReaches(std::string_view body) const;
    /// The entries of verified boards that a write of `value` at `path` sets or changes
    /// (a write above the entries reaches every entry inside its value), or whose replays
    /// (kept beside them, see ReplayPathOf) it changes.
    std::vector<BoardEntry> EntriesWritten(const Path& path, const nlohmann::json& value) const;

private:
    void Collect(const Path& path, const nlohmann::json& value, std::vector<BoardEntry>& out) const;
    std::set<std::string> verified;
};

/// Where the replay of the entry at `entry` is kept.
Path ReplayPathOf(const Path& entry);

/// Why the entry may not stand, or none when its replay shows a game of its board that reaches
/// its score. `today` is the server's day (UTC): no daily board lies in the future.
std::optional<std::string> JudgeEntry(const BoardEntry& where, const nlohmann::json& entry,
                                      const ReplayOutcome& outcome, const veltrane::CalendarDay& today);

}  // namespace vs
