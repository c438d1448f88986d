// Which writes reach a verified leaderboard's entries, and the judgement of an entry against
// what its replay showed.
#include "server/verify/ScoreBoards.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

using veltrane::CalendarDay;
using veltrane::Difficulty;
using Json = nlohmann::json;

TEST(ScoreBoards, FindsTheEntriesAWriteReaches) {
    ScoreBoards boards({"leaderBoardDaily", "leaderBoardHardNew"});
    struct Case {
        Path path;
        Json value;
        std::vector<Path> entries;
    };
    const Case cases[] = {
        {{"leaderBoardDaily", "2026-12-24", "u1"}, Json::object(), {{"leaderBoardDaily", "2026-12-24", "u1"}}},
        {{"leaderBoardDaily", "2026-12-24", "u1", "score"}, 5, {{"leaderBoardDaily", "2026-12-24", "u1"}}},
        {{"leaderBoardHardNew", "u1", "replay"}, "x", {{"leaderBoardHardNew", "u1"}}},
        {{"leaderBoardDaily", "2026-12-24"},
         {{"u1", 1}, {"u2", 2}},
         {{"leaderBoardDaily", "2026-12-24", "u1"}, {"leaderBoardDaily", "2026-12-24", "u2"}}},
        {{},
         {{"leaderBoardHardNew", {{"u1", 1}}}, {"leaderBoardEasyNew", {{"u2", 1}}}, {"users", 1}},
         {{"leaderBoardHardNew", "u1"}}},
        {{"leaderBoardDaily"}, nullptr, {}},  // removing a board leaves nothing to verify
        {{"leaderBoardEasyNew", "u1"}, Json::object(), {}},
        {{"users", "u1"}, Json::object(), {}},
        // A replay beside a board is its entry's.
        {{"leaderBoardReplays", "leaderBoardHardNew", "u1"}, "AAAA", {{"leaderBoardHardNew", "u1"}}},
        {{},
         {{"leaderBoardReplays", {{"leaderBoardDaily", {{"2026-12-24", {{"u1", "AAAA"}}}}}}}},
         {{"leaderBoardDaily", "2026-12-24", "u1"}}},
    };
    for (const auto& c : cases) {
        std::vector<Path> found;
        for (const auto& e : boards.EntriesWritten(c.path, c.value)) found.push_back(e.path);
        EXPECT_EQ(found, c.entries) << DisplayPath(c.path);
    }
    auto daily = boards.EntriesWritten({"leaderBoardDaily", "2026-12-24", "u1", "score"}, 5);
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0].dayKey, "2026-12-24");
    EXPECT_EQ(daily[0].difficulty, Difficulty::Normal);
    EXPECT_EQ(boards.EntriesWritten({"leaderBoardHardNew", "u"}, 1)[0].difficulty, Difficulty::Hard);
}

TEST(ScoreBoards, AWriteAtTheRootReachesTheBoardsItsKeysName) {
    const ScoreBoards boards({"leaderBoardDaily"});
    const struct {
        const char* body;
        bool reaches;
    } cases[] = {
        {R"({"leaderBoardDaily/2026-12-24/u1": {"score": 1}})", true},
        {R"({"leaderBoard\u0044aily/2026-12-24/u1": {"score": 1}})", true},
        {R"({"users/u1": 1, "leaderBoardReplays/leaderBoardDaily/2026-12-24/u1": "AAAA"})", true},
        {R"({"leaderBoardDaily": {}})", true},
        {R"({"users/u1": {"leaderBoardDaily": 1}, "note": "leaderBoardDaily"})", false},
        {R"({"leaderBoardEasyNew/u1": {"score": 1}})", false},
        {R"(not json leaderBoardDaily)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(boards.BodyReaches(c.body), c.reaches) << c.body;
    EXPECT_FALSE(ScoreBoards().BodyReaches(cases[0].body));
}

TEST(ScoreBoards, NamesOnlyTheBoardsTheGameWrites) {
    std::string error;
    EXPECT_TRUE(ScoreBoards::CheckNames(ScoreBoards::KnownBoards(), error));
    EXPECT_FALSE(ScoreBoards::CheckNames({"leaderBoardDaily", "users"}, error));
    EXPECT_NE(error.find("'users'"), std::string::npos);
}

TEST(JudgeEntry, AcceptsOnlyAReplayOfItsBoardThatReachesItsScore) {
    // `today` is the day after the game, which leaves the 26th as the nearest future day for the
    // rejection below.
    const CalendarDay day{2026, 12, 24}, today{2026, 12, 25};
    ReplayOutcome daily;
    daily.ok = true;
    daily.difficulty = Difficulty::Normal;
    daily.seed = veltrane::DailySeed(day);
    daily.dailyDay = day;
    daily.score = 500;
    // Starts as a copy of the daily game and drops the day, since an ordinary board refuses an
    // outcome that has one.
    ReplayOutcome hard = daily;
    hard.difficulty = Difficulty::Hard;
    hard.dailyDay.reset();
    hard.seed = 77;

    const BoardEntry dailyEntry{{"leaderBoardDaily", "2026-12-24", "u"}, Difficulty::Normal, "2026-12-24"};
    const BoardEntry hardEntry{{"leaderBoardHardNew", "u"}, Difficulty::Hard, std::nullopt};
    // The outcome comes in by value, so a change touches a copy and each such row differs from its
    // base outcome only in what it changes.
    auto with = [](ReplayOutcome o, auto change) {
        change(o);
        return o;
    };
    // Changes the day key alone; the path still names the 24th.
    auto onDay = [&](const char* key) {
        BoardEntry e = dailyEntry;
        e.dayKey = key;
        return e;
    };
    struct Case {
        const char* what;
        BoardEntry where;
        Json entry;
        ReplayOutcome outcome;
        bool accepted;
    };
    // A claimed score may be at or below what the replay reached: 500 and 20 pass against 500,
    // while 501 does not. The rows that test something else claim 1, so that the score cannot be
    // what refuses them.
    const Case cases[] = {
        {"daily, reached exactly", dailyEntry, {{"score", 500}}, daily, true},
        {"daily, below what it reached", dailyEntry, {{"score", 20}}, daily, true},
        {"ordinary board", hardEntry, {{"score", 500}}, hard, true},
        {"score raised", dailyEntry, {{"score", 501}}, daily, false},
        {"no score", dailyEntry, {{"userID", "u"}}, daily, false},
        {"unplayable", dailyEntry, {{"score", 1}}, ReplayOutcome::Failed("bad move"), false},
        {"wrong difficulty",
         dailyEntry,
         {{"score", 1}},
         with(daily, [](auto& o) { o.difficulty = Difficulty::Easy; }),
         false},
        {"another day's deal",
         dailyEntry,
         {{"score", 1}},
         with(daily,
              [](auto& o) {
                  // The seed stays that of the 24th, so only the day disagrees with the board
                  // entry.
                  o.dailyDay = CalendarDay{2026, 12, 23};
              }),
         false},
        {"the day's name but other decks",
         dailyEntry,
         {{"score", 1}},
         with(daily, [](auto& o) { o.seed ^= 1; }),
         false},
        {"not a daily game", dailyEntry, {{"score", 1}}, with(daily, [](auto& o) { o.dailyDay.reset(); }), false},
        {"a day still to come",
         onDay("2026-12-26"),
         {{"score", 1}},
         with(daily,
              [](auto& o) {
                  o.dailyDay = CalendarDay{2026, 12, 26};
                  // The seed follows the new day, so day, seed and day key agree and only the date
                  // after `today` is left to refuse it.
                  o.seed = veltrane::DailySeed(*o.dailyDay);
              }),
         false},
        {"no day", onDay("someday"), {{"score", 1}}, daily, false},
        {"a daily game on an ordinary board",
         hardEntry,
         {{"score", 1}},
         with(hard, [&](auto& o) { o.dailyDay = day; }),
         false},
    };
    for (const auto& c : cases) {
        auto why = JudgeEntry(c.where, c.entry, c.outcome, today);
        EXPECT_EQ(!why.has_value(), c.accepted) << c.what << ": " << why.value_or("accepted");
    }
}

TEST(ReplayOutcome, CrossesTheProcessBoundaryIntact) {
    ReplayOutcome o;
    o.ok = true;
    o.difficulty = Difficulty::Easy;
    // All 64 bits are set, which a double cannot hold exactly and a signed 64-bit integer would
    // turn into -1.
    o.seed = 0xFFFFFFFFFFFFFFFFull;
    o.dailyDay = CalendarDay{2026, 2, 28};
    o.score = 12345;
    o.moves = 321;
    ReplayOutcome back = ReplayOutcome::FromLine(o.ToLine());
    EXPECT_TRUE(back.ok);
    EXPECT_EQ(back.seed, o.seed);
    EXPECT_EQ(back.dailyDay, o.dailyDay);
    EXPECT_EQ(back.score, 12345);
    EXPECT_EQ(back.moves, 321u);
    EXPECT_EQ(back.difficulty, Difficulty::Easy);
    EXPECT_EQ(ReplayOutcome::FromLine(ReplayOutcome::Failed("bad move 3").ToLine()).error, "bad move 3");
    // A bad line gives ok == false and does not throw. A bare {"ok":true} is refused too, since
    // its other fields are missing; the last three lines each spoil one field: a negative seed, an
    // unknown difficulty and month 13.
    for (const char* bad :
         {"", "null", R"({"ok":true})", R"({"ok":true,"difficulty":"Easy","seed":"-1","day":null,"score":1,"moves":1})",
          R"({"ok":true,"difficulty":"Odd","seed":"1","day":null,"score":1,"moves":1})",
          R"({"ok":true,"difficulty":"Easy","seed":"1","day":"2026-13-01","score":1,"moves":1})"})
        EXPECT_FALSE(ReplayOutcome::FromLine(bad).ok) << bad;
}

}  // namespace
}  // namespace vs
