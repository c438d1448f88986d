#include "core/practice/PracticeRecord.h"

#include <nlohmann/json.hpp>

#include "runtime/JsonLimits.h"
#include "runtime/Log.h"

namespace veltrane::practice {
namespace {

using Json = nlohmann::json;

constexpr size_t kMaxFileBytes = 4u << 20;
constexpr int kVersion = 1;
constexpr int kMaxRotations = 99;

bool SmallInt(const Json& v, int lo, int hi) {
    return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

}  // namespace

std::string PracticeFileOf(Difficulty difficulty) {
    return std::string("/practice") + DifficultyName(difficulty) + ".json";
}

std::string ToJson(const PracticeGame& game) {
    Json moves = Json::array();
    for (const rules::Move& m : game.Moves()) moves.push_back({m.slot, m.anchor.x, m.anchor.y, m.turns});
    Json j = Json::object();
    j["version"] = kVersion;
    j["board"] = DifficultyName(game.GetDifficulty());
    j["seed"] = game.Seed();
    j["rotations"] = game.StartRotations();
    j["moves"] = std::move(moves);
    return j.dump();
}

std::optional<PracticeGame> FromJson(std::string_view text, Difficulty difficulty, std::string& error) {
    auto parsed = rt::ParseJson<Json>(text, {kMaxFileBytes, 3}, error);
    if (!parsed) return std::nullopt;
    const Json& j = *parsed;
    const auto fail = [&](const char* why) {
        error = why;
        return std::nullopt;
    };
    if (!j.is_object() || !j.contains("version") || j["version"] != kVersion) return fail("not a practice record");
    if (!j.contains("board") || j["board"] != DifficultyName(difficulty)) return fail("the record is of another board");
    if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fail("no deal seed");
    if (!j.contains("rotations") || !SmallInt(j["rotations"], 0, kMaxRotations)) return fail("no rotations allowance");
    if (!j.contains("moves") || !j["moves"].is_array()) return fail("no moves");
    std::vector<rules::Move> moves;
    moves.reserve(j["moves"].size());
    for (const Json& m : j["moves"]) {
        if (!m.is_array() || m.size() != 4) return fail("a move is not four numbers");
        for (const Json& n : m)
            if (!SmallInt(n, 0, rules::Board::kMaxSide)) return fail("a move is out of range");
        moves.push_back({m[0].get<int>(), {m[1].get<int>(), m[2].get<int>()}, m[3].get<int>()});
    }
    auto game = PracticeGame::Replayed(difficulty, j["seed"].get<uint64_t>(), j["rotations"].get<int>(), moves);
    if (!game) return fail("a move is not one the rules allow");
    return game;
}

bool Save(const rt::DataFolder& data, const PracticeGame& game) {
    const std::string name = PracticeFileOf(game.GetDifficulty());
    return data.WriteSoon(name, ToJson(game), "Practice: cannot write " + name + "; the previous record is kept");
}

std::optional<PracticeGame> Load(rt::DataFolder& data, Difficulty difficulty) {
    const std::string name = PracticeFileOf(difficulty);
    const auto read = data.ReadChecked(name, kMaxFileBytes);
    if (read.status == rt::safefile::ReadStatus::Missing) return std::nullopt;
    if (read.status == rt::safefile::ReadStatus::Denied) {
        rt::Log::Error("Practice: " + name + " may not be read (" + read.error + "); it is left as it is");
        return std::nullopt;
    }
    std::string error = "the file cannot be read: " + read.error;
    if (read) {
        if (auto game = FromJson(read.bytes, difficulty, error)) return game;
    }
    data.SetAside(name, error);
    rt::Log::Error("Practice: " + name + " is not usable (" + error + "); a new practice game starts");
    return std::nullopt;
}

void Forget(const rt::DataFolder& data, Difficulty difficulty) { data.Remove(PracticeFileOf(difficulty)); }

}  // namespace veltrane::practice
