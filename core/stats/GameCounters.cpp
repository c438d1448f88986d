#include "core/stats/GameCounters.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "runtime/DataFolder.h"
#include "runtime/Log.h"

namespace veltrane {
namespace {

bool ReadCount(const nlohmann::json& j, const char* key, int32_t& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const auto v = it->get<int64_t>();
    if (v < 0 || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

bool GameCounters::Save(rt::DataFolder& data, const std::string& savedGameFile, const GameCounters& c) {
    const nlohmann::json j = {
        {"score", c.score}, {"nines", c.nines}, {"longestCascade", c.longestCascade}, {"achievements", c.achievements}};
    const std::string text = j.dump();
    // A move that scores nothing changes nothing here: the file already says it, no write is spent.
    if (data.Read(FileFor(savedGameFile), kMaxFileBytes) == text) return true;
    if (data.Write(FileFor(savedGameFile), text)) return true;
    rt::Log::Error("GameCounters: cannot write " + FileFor(savedGameFile));
    return false;
}

std::optional<GameCounters> GameCounters::Load(const rt::DataFolder& data, const std::string& savedGameFile,
                                               int32_t score) {
    const std::string name = FileFor(savedGameFile);
    const std::optional<std::string> text = data.Read(name, kMaxFileBytes);
    if (!text) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    GameCounters c;
    if (!j.is_object() || !ReadCount(j, "score", c.score) || !ReadCount(j, "nines", c.nines) ||
        !ReadCount(j, "longestCascade", c.longestCascade) || !ReadCount(j, "achievements", c.achievements)) {
        rt::Log::Error("GameCounters: " + name + " cannot be read; the game's counts start again");
        return std::nullopt;
    }
    if (c.score != score) {
        rt::Log::Info("GameCounters: " + name + " belongs to another game");
        return std::nullopt;
    }
    return c;
}

void GameCounters::Remove(rt::DataFolder& data, const std::string& savedGameFile) {
    if (data.Exists(FileFor(savedGameFile))) data.Remove(FileFor(savedGameFile));
}

}  // namespace veltrane
