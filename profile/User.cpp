#include "profile/User.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "profile/LoginManager.h"
#include "runtime/JsonLimits.h"
#include "runtime/Log.h"

namespace veltrane {
namespace {

using Json = nlohmann::ordered_json;

Json Text(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }

// Takes whole numbers that fit 32 bits; 5.0 is refused because the parser holds it as a float. The
// library parses non-negative literals as unsigned, so they are compared as uint64_t first:
// 2147483648 fails there, while -1 takes the signed path below.
std::optional<int32_t> AsInt32(const Json& v) {
    if (!v.is_number_integer()) return std::nullopt;
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(i);
}

// A member of the wrong type keeps the default; the record itself is still usable.
void ReadText(const Json& obj, const char* name, std::optional<std::string>& out, std::vector<std::string>& lost) {
    auto it = obj.find(name);
    // ToJson writes an absent text as null, so null must read as absent here and not as something
    // lost.
    if (it == obj.end() || it->is_null()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        lost.push_back(std::string(name) + " is not text");
}

// A name from the file, shown short and on one line in the log.
std::string Quoted(const std::string& name) {
    std::string shown = name.substr(0, 32);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return "\"" + shown + (name.size() > 32 ? "...\"" : "\"");
}

}  // namespace

bool User::HasAchievement(Difficulty difficulty, int achievement) const {
    auto it = achievements.find(difficulty);
    return it != achievements.end() && std::find(it->second.begin(), it->second.end(), achievement) != it->second.end();
}

bool User::IsNewAchivement(rt::World& world, Difficulty difficulty, int achivement) {
    if (HasAchievement(difficulty, achivement)) return false;
    LoginManager* manager = LoginManager::Instance(world).Get();
    const bool isManagersRecord = manager && manager->localUser && &*manager->localUser == this;
    if (manager)
        manager->UpdateAchievements(difficulty, achivement);
    else
        rt::Log::Error("IsNewAchivement: no LoginManager; the achievement is kept in memory only");
    // The manager's record was just re-read from the file with the number added; a copy
    // records it too, so asking it again says false.
    if (!isManagersRecord && !HasAchievement(difficulty, achivement)) achievements[difficulty].push_back(achivement);
    return true;
}

std::string User::ToJson() const {
    Json j = Json::object();
    j["userID"] = Text(userID);
    j["displayName"] = Text(displayName);
    Json scores = Json::object();
    // These names must be ones that ParseDifficulty reads back, or the entry would be dropped at
    // the next read.
    for (const auto& [d, score] : highScore) scores[DifficultyName(d)] = score;
    j["highScore"] = std::move(scores);
    Json lists = Json::object();
    for (const auto& [d, list] : achievements) lists[DifficultyName(d)] = list;
    j["achievements"] = std::move(lists);
    // By default dump throws on text that is not UTF-8; the replace handler writes a substitute
    // character instead, so a bad name cannot stop the record from being written.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

UserParseResult User::FromJson(std::string_view text) {
    UserParseResult result;
    std::string why;
    // The record nests three levels (the root, achievements, one list), so a depth limit of 4
    // leaves room for it.
    auto parsed = rt::ParseJson<Json>(text, {kMaxFileBytes, 4}, why);
    if (!parsed) {
        result.error = "the local user file is not usable: " + why;
        return result;
    }
    const Json& j = *parsed;
    if (!j.is_object()) {
        result.error = "the local user file does not hold a JSON object";
        return result;
    }
    // Whatever is left out here would be gone at the next write: say what, so the file is kept.
    std::vector<std::string> lost;
    // Starts with 0 for the three difficulties, so a file that holds a score for just one leaves
    // the other two at 0.
    User u;
    ReadText(j, "userID", u.userID, lost);
    ReadText(j, "displayName", u.displayName, lost);
    for (const auto& [name, value] : j.items())
        if (name != "userID" && name != "displayName" && name != "highScore" && name != "achievements")
            lost.push_back("unknown member " + Quoted(name));
    if (auto it = j.find("highScore"); it != j.end() && !it->is_null()) {
        if (!it->is_object())
            lost.push_back("highScore is not an object");
        else
            for (const auto& [name, value] : it->items()) {
                auto d = ParseDifficulty(name);
                auto v = AsInt32(value);
                // The order of the tests matters: the last branch may dereference d and v because
                // the first two have ruled out their empty states. A score of -3 converts but
                // fails the sign test; 0 is accepted.
                if (!d)
                    lost.push_back("best score of unknown difficulty " + Quoted(name));
                else if (!v || *v < 0)
                    lost.push_back("best score for " + name + " is not a score");
                else
                    u.highScore[*d] = *v;
            }
    }
    if (auto it = j.find("achievements"); it != j.end() && !it->is_null()) {
        if (!it->is_object())
            lost.push_back("achievements is not an object");
        else
            for (const auto& [name, value] : it->items()) {
                auto d = ParseDifficulty(name);
                if (!d || !value.is_array()) {
                    lost.push_back("achievements of " + Quoted(name) + " are not readable");
                    continue;
                }
                // Good numbers survive bad neighbours: [3, 12, 5] becomes [3, 5] with one note for
                // the 12. Order and duplicates are kept as they stand in the file.
                std::vector<int32_t> list;
                for (const auto& e : value) {
                    auto v = AsInt32(e);
                    if (v && *v >= kMinAchievement && *v <= kMaxAchievement)
                        list.push_back(*v);
                    else
                        lost.push_back("an achievement of " + name + " is not an achievement number");
                }
                u.achievements[*d] = std::move(list);
            }
    }
    for (const std::string& what : lost) {
        if (!result.lost.empty()) result.lost += "; ";
        result.lost += what;
    }
    result.user = std::move(u);
    return result;
}

}  // namespace veltrane
