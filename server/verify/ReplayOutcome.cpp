/*
 * Carries a replay's outcome between two processes as a line of JSON: ToLine writes it in the
 * checker and FromLine reads it in the server. FromLine checks the presence and type of each field
 * it uses, so a damaged or partial line becomes a failed outcome instead of an exception.
 */
#include "server/verify/ReplayOutcome.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace vs {

std::string ReplayOutcome::ToLine() const {
    nlohmann::json j;
    j["ok"] = ok;
    if (!ok) {
        j["error"] = error;
    } else {
        j["difficulty"] = veltrane::DifficultyName(difficulty);
        j["seed"] = std::to_string(seed);  // as text: every 64-bit value survives any JSON reader
        j["day"] = dailyDay ? nlohmann::json(veltrane::DayKey(*dailyDay)) : nlohmann::json();
        j["score"] = score;
        j["moves"] = moves;
    }
    // Without indentation the dump stays on one line, and line breaks inside strings are escaped.
    // Invalid UTF-8 in the error text is replaced, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ReplayOutcome ReplayOutcome::FromLine(const std::string& line) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("ok") || !j["ok"].is_boolean()) return Failed("the checker gave no answer");
    if (!j["ok"].get<bool>())
        return Failed(j.contains("error") && j["error"].is_string() ? j["error"].get<std::string>() : "refused");
    ReplayOutcome o;
    // A missing key yields null here, so the const j["difficulty"] is reached only when the key
    // exists.
    const auto difficulty = j.value("difficulty", nlohmann::json()).is_string()
                                ? veltrane::ParseDifficulty(j["difficulty"].get<std::string>())
                                : std::nullopt;
    const auto seed = j.value("seed", nlohmann::json());
    const auto score = j.value("score", nlohmann::json());
    const auto moves = j.value("moves", nlohmann::json());
    const auto day = j.value("day", nlohmann::json());
    if (!difficulty || !seed.is_string() || !score.is_number_integer() || !moves.is_number_unsigned() ||
        !(day.is_null() || day.is_string()))
        return Failed("the checker's answer is incomplete");
    const std::string& seedText = seed.get_ref<const std::string&>();
    // The whole text must be consumed: "12x" stops at x and is refused, as are an empty text, a
    // minus sign and a value beyond 64 bits.
    auto [end, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), o.seed);
    if (ec != std::errc() || end != seedText.data() + seedText.size()) return Failed("the checker's seed is no number");
    if (day.is_string()) {
        o.dailyDay = veltrane::ParseDayKey(day.get<std::string>());
        if (!o.dailyDay) return Failed("the checker's day is no day");
    }
    o.ok = true;
    o.difficulty = *difficulty;
    o.score = score.get<std::int64_t>();
    o.moves = moves.get<std::size_t>();
    return o;
}

}  // namespace vs
