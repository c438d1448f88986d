#include "core/stats/PlayStatistics.h"

#include "core/stats/DailyStreak.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "runtime/DataFolder.h"
#include "runtime/JsonLimits.h"
#include "runtime/Log.h"
#include "runtime/Math.h"

namespace veltrane {
namespace {

using Json = nlohmann::json;
// Written by ToJson and required by FromJson. Raising it makes existing files unreadable, and Load
// then sets them aside and starts empty.
constexpr int kVersion = 1;

bool IsModeName(const std::string& name) {
    const auto& names = PlayStatistics::ModeNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

/// A whole number in [0, max], or none.
std::optional<int64_t> Count(const Json& j, const char* key, int64_t max) {
    // Fractions such as 3.0 are refused because they are not stored as integers. An unsigned
    // number above INT64_MAX turns negative in the conversion, so the range check below rejects it
    // too.
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const int64_t v = it->get<int64_t>();
    if (v < 0 || v > max) return std::nullopt;
    return v;
}

// "Daily" is no difficulty name, so it is handled first and needs a valid day: "Daily" with
// "2026-12-24" gives the Normal difficulty plus that day. For the other names the day is ignored.
std::optional<GameMode> ModeOf(const std::string& name, const Json& day) {
    if (name == "Daily") {
        if (!day.is_string()) return std::nullopt;
        auto d = ParseDayKey(day.get<std::string>());
        if (!d) return std::nullopt;
        return DailyMode(*d);
    }
    auto difficulty = ParseDifficulty(name);
    if (!difficulty) return std::nullopt;
    return OrdinaryMode(*difficulty);
}

/// A replay's name: a plain file name in the data folder, nothing that could lead elsewhere.
bool IsPlainFileName(const std::string& name) {
    if (name.size() > 128) return false;
    // An empty name means the game has no replay and is accepted.
    if (name.empty()) return true;
    // The slash is allowed only in first place, since the scan below starts after it and does not
    // permit another: "/game-1.dat" passes, "/a/b" and "/..x" do not.
    if (name.front() != '/' || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin() + 1, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

}  // namespace

const std::vector<std::string>& PlayStatistics::ModeNames() {
    static const std::vector<std::string> names{"Easy", "Normal", "Hard", "Daily"};
    return names;
}

// A daily game is filed under "Daily" alone, although its difficulty is Normal, so it never
// changes Normal's totals. Negative scores and counts add nothing to the sums, which keeps them in
// the range FromJson accepts.
void PlayStatistics::Add(const FinishedGame& game) {
    const std::string name = ModeName(game.mode);
    ModeTotals& t = totals[name];
    t.played = rt::SaturatingAdd(t.played, 1);
    t.totalScore += std::max(game.score, 0);
    t.best = std::max(t.best, game.score);
    t.longestCascade = std::max(t.longestCascade, game.longestCascade);
    t.nines += std::max(game.nines, 0);
    t.achievements += std::max(game.achievements, 0);
    // Newest at the back, so trimming from the front drops the oldest game once there are more
    // than kRecentPerMode.
    auto& list = recent[name];
    list.push_back(game);
    while (list.size() > kRecentPerMode) list.pop_front();
    if (game.mode.IsDaily()) {
        // A day not seen before starts at 0. The reference must not be used after the trimming
        // loop, which may erase this very entry: when 400 later days are already held, an older
        // day sorts first and goes at once.
        int32_t& best = dailyBests[DayKey(*game.mode.daily)];
        best = std::max(best, game.score);
        while (dailyBests.size() > kDailyDaysKept) dailyBests.erase(dailyBests.begin());
    }
}

ModeTotals PlayStatistics::Totals(const std::string& modeName) const {
    // Looked up with find, as operator[] would insert an entry and cannot be used in a const
    // method.
    const auto it = totals.find(modeName);
    return it == totals.end() ? ModeTotals{} : it->second;
}

std::vector<FinishedGame> PlayStatistics::Recent(const std::string& modeName) const {
    const auto it = recent.find(modeName);
    if (it == recent.end()) return {};
    return {it->second.begin(), it->second.end()};
}

int32_t PlayStatistics::DailyBest(const CalendarDay& day) const {
    const auto it = dailyBests.find(DayKey(day));
    return it == dailyBests.end() ? 0 : it->second;
}

std::optional<int32_t> PlayStatistics::DailyResult(const CalendarDay& day) const {
    const auto it = dailyBests.find(DayKey(day));
    if (it == dailyBests.end()) return std::nullopt;
    return it->second;
}

std::vector<CalendarDay> PlayStatistics::DailyDays() const {
    std::vector<CalendarDay> days;
    for (const auto& [key, best] : dailyBests)
        if (auto day = ParseDayKey(key)) days.push_back(*day);
    return days;
}

std::string PlayStatistics::ToJson() const {
    Json j;
    j["version"] = kVersion;
    Json modes = Json::object();
    for (const auto& [name, t] : totals)
        modes[name] = {{"played", t.played}, {"totalScore", t.totalScore},
                       {"best", t.best},     {"longestCascade", t.longestCascade},
                       {"nines", t.nines},   {"achievements", t.achievements}};
    j["modes"] = modes;
    // The games of all modes go into one flat array, each carrying its mode name. Within a mode
    // they stay oldest first, and FromJson relies on that order when it appends them again.
    Json games = Json::array();
    for (const auto& [name, list] : recent)
        for (const FinishedGame& g : list) {
            Json e = {{"mode", name},
                      {"score", g.score},
                      {"cascade", g.longestCascade},
                      {"nines", g.nines},
                      {"achievements", g.achievements},
                      {"at", g.endedAt}};
            // The mode name alone does not say which day was played, and FromJson refuses a daily
            // game without its day.
            if (g.mode.IsDaily()) e["day"] = DayKey(*g.mode.daily);
            if (!g.replay.empty()) e["replay"] = g.replay;
            games.push_back(std::move(e));
        }
    j["recent"] = games;
    j["dailyBests"] = dailyBests;
    return j.dump();
}

// Fills a local record and returns it only when every part has passed, so a caller never sees a
// half-read one.
std::optional<PlayStatistics> PlayStatistics::FromJson(std::string_view text, std::string& error) {
    auto parsed = rt::ParseJson<Json>(text, {kMaxFileBytes, 4}, error);
    if (!parsed) return std::nullopt;
    const Json& j = *parsed;
    auto fail = [&](std::string why) -> std::optional<PlayStatistics> {
        error = std::move(why);
        return std::nullopt;
    };
    if (!j.is_object()) return fail("not a JSON object");
    // A missing or malformed version yields an empty optional, which also differs from kVersion
    // and is refused here.
    if (Count(j, "version", INT_MAX) != kVersion) return fail("not a version this game reads");
    PlayStatistics stats;
    const auto modes = j.find("modes");
    if (modes == j.end() || !modes->is_object()) return fail("no totals");
    for (const auto& [name, value] : modes->items()) {
        if (!IsModeName(name) || !value.is_object()) return fail("totals of an unknown mode");
        // The running sums may reach only half of INT64_MAX, which leaves Add room to go on adding
        // int32 values to a loaded record without overflow.
        auto played = Count(value, "played", INT32_MAX), best = Count(value, "best", INT32_MAX),
             cascade = Count(value, "longestCascade", INT32_MAX), total = Count(value, "totalScore", INT64_MAX / 2),
             nines = Count(value, "nines", INT64_MAX / 2), achievements = Count(value, "achievements", INT64_MAX / 2);
        if (!played || !best || !cascade || !total || !nines || !achievements)
            return fail("totals of " + name + " are not counts");
        stats.totals[name] = {static_cast<int32_t>(*played),  *total, static_cast<int32_t>(*best),
                              static_cast<int32_t>(*cascade), *nines, *achievements};
    }
    const auto games = j.find("recent");
    if (games == j.end() || !games->is_array()) return fail("no recent games");
    for (const Json& e : *games) {
        // The operator[] of a const JSON object must not be given an absent key, so contains is
        // asked first, here and for "day" below.
        if (!e.is_object() || !e.contains("mode") || !e["mode"].is_string())
            return fail("a recent game without a mode");
        const std::string name = e["mode"].get<std::string>();
        auto mode = ModeOf(name, e.contains("day") ? e["day"] : Json());
        auto score = Count(e, "score", INT32_MAX), cascade = Count(e, "cascade", INT32_MAX),
             nines = Count(e, "nines", INT32_MAX), achievements = Count(e, "achievements", INT32_MAX),
             at = Count(e, "at", INT64_MAX);
        // ModeOf has matched the name by now, so only known mode names become keys of the recent
        // map.
        if (!mode || !score || !cascade || !nines || !achievements || !at) return fail("a recent game is not readable");
        FinishedGame g{*mode,
                       static_cast<int32_t>(*score),
                       static_cast<int32_t>(*cascade),
                       static_cast<int32_t>(*nines),
                       static_cast<int32_t>(*achievements),
                       *at,
                       {}};
        if (auto r = e.find("replay"); r != e.end()) {
            if (!r->is_string() || !IsPlainFileName(r->get<std::string>()))
                return fail("a replay name is not a file name");
            g.replay = r->get<std::string>();
        }
        auto& list = stats.recent[name];
        list.push_back(std::move(g));
        // Checked after the append: 40 games of one mode pass and the 41st fails the whole text,
        // rather than being trimmed as in Add.
        if (list.size() > kRecentPerMode) return fail("more recent games than the record keeps");
    }
    const auto bests = j.find("dailyBests");
    if (bests == j.end() || !bests->is_object()) return fail("no daily bests");
    if (bests->size() > kDailyDaysKept) return fail("more daily bests than the record keeps");
    for (const auto& [key, value] : bests->items()) {
        // The type is tested before get, which throws on a value that is not a number.
        if (!ParseDayKey(key) || !value.is_number_integer() || value.get<int64_t>() < 0 ||
            value.get<int64_t>() > INT32_MAX)
            return fail("a daily best is not a day and a score");
        stats.dailyBests[key] = value.get<int32_t>();
    }
    return stats;
}

PlayStatistics PlayStatistics::Load(rt::DataFolder& data) {
    const auto read = data.ReadChecked(kFileName, kMaxFileBytes);
    // No file yet is the normal first run, so it is neither logged nor set aside.
    if (read.status == rt::safefile::ReadStatus::Missing) return {};
    // This text stands when the read itself failed. When the bytes were read but refused, FromJson
    // replaces it with its own reason.
    std::string error = "the file cannot be read: " + read.error;
    if (read) {
        if (auto stats = FromJson(read.bytes, error)) return std::move(*stats);
    }
    // Must happen before the empty record is returned, because the next Save writes under the same
    // name and would replace the old contents.
    data.SetAside(kFileName, error);
    rt::Log::Error(std::string("Statistics: ") + kFileName + " is not usable (" + error + "); starting a new record");
    return {};
}

bool PlayStatistics::Save(rt::DataFolder& data) const {
    if (data.Write(kFileName, ToJson())) return true;
    rt::Log::Error(std::string("Statistics: cannot write ") + kFileName + "; the previous record is kept");
    return false;
}

PlayStatistics PlayStatistics::Record(rt::DataFolder& data, const FinishedGame& game) {
    PlayStatistics stats = Load(data);
    stats.Add(game);
    stats.Save(data);
    if (game.mode.IsDaily()) DailyStreak::Record(data, *game.mode.daily, DayOf(static_cast<std::time_t>(game.endedAt)));
    return stats;
}

}  // namespace veltrane
