#include "profile/leaderboard/LeaderBoard.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

namespace veltrane {
namespace {

using nlohmann::json;

// Numbers and booleans become their JSON text, so an id stored as 42 reads as "42".
std::optional<std::string> TextOf(const cloud::DataSnapshot& s, const char* name) {
    const cloud::DataSnapshot* c = s.Child(name);
    if (!c || !c->Exists()) return std::nullopt;
    if (c->value.is_string()) return c->value.get<std::string>();
    if (c->value.is_number() || c->value.is_boolean()) return c->value.dump();
    return std::nullopt;  // an object has no text form worth showing
}

}  // namespace

// Integers and strings share one path through text, so both get the same checks: "1500" gives
// 1500, 3000000000 is capped at 2147483647, and -5, 3.5, "12a" or a number too big for 64 bits
// give 0.
int32_t LeaderBoard::ParseScore(const json& value) {
    std::string text;
    if (value.is_number_integer())
        text = value.dump();
    else if (value.is_string())
        text = value.get<std::string>();
    else
        return 0;
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return 0;
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < 0) return 0;
    return static_cast<int32_t>(v);
}

std::string LeaderBoard::ToJson() const {
    auto text = [](const std::optional<std::string>& t) { return t ? json(*t) : json(nullptr); };
    nlohmann::ordered_json j;
    j["userID"] = text(userID);
    j["scoreTime"] = text(scoreTime);
    j["displayName"] = text(displayName);
    j["score"] = score;
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

LeaderBoard LeaderBoard::FromSnapshot(const cloud::DataSnapshot& snapshot) {
    LeaderBoard entry;
    if (!snapshot.Exists()) return entry;
    entry.userID = TextOf(snapshot, "userID");
    entry.scoreTime = TextOf(snapshot, "scoreTime");
    entry.displayName = TextOf(snapshot, "displayName");
    if (const cloud::DataSnapshot* c = snapshot.Child("score")) entry.score = ParseScore(c->value);
    return entry;
}

}  // namespace veltrane
