#include "profile/User.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "profile/LoginManager.h"
#include "runtime/Log.h"

namespace veltrane {
namespace {

using Json = nlohmann::ordered_json;

Json Text(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }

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
void ReadText(const Json& obj, const char* name, std::optional<std::string>& out) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    if (it->is_string()) out = it->get<std::string>();
    else rt::Log::Error(std::string("Local user member ") + name + " is not text; kept the default");
}

}  // namespace

bool User::HasAchievement(Difficulty difficulty, int achievement) const {
    auto it = achievements.find(difficulty);
    return it != achievements.end() && std::find(it->second.begin(), it->second.end(), achievement) != it->second.end();
}

bool User::IsNewAchivement(Difficulty difficulty, int achivement) {
    if (HasAchievement(difficulty, achivement)) return false;
    LoginManager* manager = LoginManager::instance.Get();
    const bool isManagersRecord = manager && manager->localUser && &*manager->localUser == this;
    if (manager) manager->UpdateAchievements(difficulty, achivement);
    else rt::Log::Error("IsNewAchivement: no LoginManager; the achievement is kept in memory only");
    // The manager's record was just re-read from the file with the number added; a copy
    // records it too, so asking it again says false.
    if (!isManagersRecord && !HasAchievement(difficulty, achivement))
        achievements[difficulty].push_back(achivement);
    return true;
}

std::string User::ToJson() const {
    Json j = Json::object();
    j["userID"] = Text(userID);
    j["displayName"] = Text(displayName);
    Json scores = Json::object();
    for (const auto& [d, score] : highScore) scores[DifficultyName(d)] = score;
    j["highScore"] = std::move(scores);
    Json lists = Json::object();
    for (const auto& [d, list] : achievements) lists[DifficultyName(d)] = list;
    j["achievements"] = std::move(lists);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

UserParseResult User::FromJson(std::string_view text) {
    UserParseResult result;
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        result.error = "the local user file is not valid JSON";
        return result;
    }
    if (!j.is_object()) {
        result.error = "the local user file does not hold a JSON object";
        return result;
    }
    User u;
    ReadText(j, "userID", u.userID);
    ReadText(j, "displayName", u.displayName);
    if (auto it = j.find("highScore"); it != j.end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            auto d = ParseDifficulty(name);
            if (!d) continue;
            if (auto v = AsInt32(value)) u.highScore[*d] = *v;
            else rt::Log::Error("Local user best score for " + name + " is not a 32-bit integer; kept the default");
        }
    }
    if (auto it = j.find("achievements"); it != j.end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            auto d = ParseDifficulty(name);
            if (!d || !value.is_array()) continue;
            std::vector<int32_t> list;
            for (const auto& e : value)
                if (auto v = AsInt32(e)) list.push_back(*v);
            u.achievements[*d] = std::move(list);
        }
    }
    result.user = std::move(u);
    return result;
}

}  // namespace veltrane
