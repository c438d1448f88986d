#include "server/verify/ScoreBoards.h"

#include <tuple>

namespace vs {

using veltrane::CalendarDay;
using veltrane::Difficulty;

namespace {

// How many keys below the root an entry sits; 0 for a location that is no board.
std::size_t EntryDepth(const std::string& board) { return board == veltrane::kDailyLeaderboard ? 3 : 2; }

std::optional<Difficulty> DifficultyOfBoard(const std::string& board) {
    if (board == veltrane::kDailyLeaderboard) return Difficulty::Normal;
    for (const auto& facts : veltrane::kDifficultyFacts)
        if (board == facts.leaderboard) return facts.difficulty;
    return std::nullopt;
}

// Compares the year first, then the month, then the day.
bool Before(const CalendarDay& a, const CalendarDay& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

}  // namespace

std::vector<std::string> ScoreBoards::KnownBoards() {
    std::vector<std::string> boards;
    for (const auto& facts : veltrane::kDifficultyFacts) boards.emplace_back(facts.leaderboard);
    // The daily board must stay last, because CheckNames closes its list with a bracket after that
    // name.
    boards.emplace_back(veltrane::kDailyLeaderboard);
    return boards;
}

bool ScoreBoards::CheckNames(const std::vector<std::string>& boards, std::string& error) {
    for (const auto& board : boards) {
        if (DifficultyOfBoard(board)) continue;
        error = "unknown leaderboard '" + board + "' (known: ";
        for (const auto& known : KnownBoards()) error += known + (known == veltrane::kDailyLeaderboard ? ")" : ", ");
        return false;
    }
    return true;
}

// The names must be ones CheckNames accepts, since Collect dereferences a verified board's
// difficulty without testing it.
ScoreBoards::ScoreBoards(const std::vector<std::string>& boards) : verified(boards.begin(), boards.end()) {}

bool ScoreBoards::Reaches(const std::string& name) const {
    return Verifies(name) || (name == veltrane::kLeaderboardReplays && VerifiesAny());
}

namespace {

// Reads a body's top-level keys and nothing else; stops at the first that reaches a verified board.
class TopKeys : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TopKeys(const ScoreBoards& b) : boards(b) {}
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return ++depth, true; }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return ++depth, true; }
    bool end_array() override { return --depth, true; }
    bool key(string_t& key) override {
        if (depth != 1) return true;
        const auto path = ParseRelativePath(key);
        // A key that is no path is refused later; until then it may be anything.
        reaches = !path || (!path->empty() && boards.Reaches((*path)[0]));
        return !reaches;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    bool reaches = false;

private:
    const ScoreBoards& boards;
    int depth = 0;
};

}  // namespace

bool ScoreBoards::BodyReaches(std::string_view body) const {
    if (!VerifiesAny()) return false;
    TopKeys keys(*this);
    nlohmann::json::sax_parse(body, &keys);
    return keys.reaches;
}

std::vector<BoardEntry> ScoreBoards::EntriesWritten(const Path& path, const nlohmann::json& value) const {
    std::vector<BoardEntry> out;
    Collect(path, value, out);
    return out;
}

void ScoreBoards::Collect(const Path& path, const nlohmann::json& value, std::vector<BoardEntry>& out) const {
    // A replay changed is its entry changed: the entry must stand with the new one.
    if (!path.empty() && path[0] == veltrane::kLeaderboardReplays)
        return Collect(Path(path.begin() + 1, path.end()), value, out);
    if (!path.empty() && !Verifies(path[0])) return;
    const std::size_t depth = path.empty() ? 0 : EntryDepth(path[0]);
    if (!path.empty() && path.size() >= depth) {
        BoardEntry entry;
        entry.path = Path(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
        entry.difficulty = *DifficultyOfBoard(path[0]);
        if (depth == 3) entry.dayKey = path[1];
        out.push_back(std::move(entry));
        return;
    }
    // Above the entries: a value that is no object leaves none behind (nothing to verify).
    if (!value.is_object()) return;
    for (auto it = value.begin(); it != value.end(); ++it) Collect(Concat(path, {it.key()}), it.value(), out);
}

Path ReplayPathOf(const Path& entry) { return Concat({veltrane::kLeaderboardReplays}, entry); }

std::optional<std::string> JudgeEntry(const BoardEntry& where, const nlohmann::json& entry,
                                      const ReplayOutcome& outcome, const CalendarDay& today) {
    // Must come first: a failed outcome holds only default values in its other fields.
    if (!outcome.ok) return "its replay cannot be played: " + outcome.error;
    if (outcome.difficulty != where.difficulty)
        return std::string("its replay is a game of ") + veltrane::DifficultyName(outcome.difficulty) +
               ", the board's is " + veltrane::DifficultyName(where.difficulty);
    if (where.dayKey) {
        const auto day = veltrane::ParseDayKey(*where.dayKey);
        if (!day) return "the board's day '" + *where.dayKey + "' is no day";
        // Today's own board is open, as only a later day is refused.
        if (Before(today, *day)) return "the board's day " + *where.dayKey + " has not begun";
        if (!outcome.dailyDay || !(*outcome.dailyDay == *day))
            return "its replay is not the daily deal of " + *where.dayKey;
        // The day is only what the replay states; the seed ties its decks to that day.
        if (outcome.seed != veltrane::DailySeed(*day)) return "its replay's decks are not those of " + *where.dayKey;
    } else if (outcome.dailyDay) {
        return "its replay is a daily deal's game";
    }
    const auto score = entry.find("score");
    if (score == entry.end() || !score->is_number()) return "it has no score";
    const double claimed = score->get<double>();
    // A claim may be lower than the replayed score but not higher: with 500 reached, 400 and 500
    // pass and 501 is refused.
    if (claimed > static_cast<double>(outcome.score))
        return "its replay reaches " + std::to_string(outcome.score) + ", the entry claims " + score->dump();
    return std::nullopt;
}

}  // namespace vs
