#include "profile/leaderboard/UnsentBests.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "runtime/Log.h"

namespace veltrane {
namespace {

using nlohmann::json;

std::string TextMember(const json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void UnsentBests::Load() {
    entries.clear();
    const rt::safefile::ReadResult read = data.ReadChecked(kFileName, kMaxFileBytes);
    using rt::safefile::ReadStatus;
    if (read.status == ReadStatus::Missing) return;
    if (read.status == ReadStatus::Denied) {
        // Not damaged, only not ours to read: left where it is.
        rt::Log::Error("Unsent bests cannot be read: " + read.error);
        return;
    }
    if (!read) {
        data.SetAside(kFileName, "unsent bests unreadable: " + read.error);
        return;
    }
    const json j = json::parse(read.bytes, nullptr, false);
    const json* list = j.is_object() && j.contains("bests") ? &j["bests"] : nullptr;
    if (!list || !list->is_array()) {
        data.SetAside(kFileName, "unsent bests: not a list of bests");
        return;
    }
    for (const json& e : *list) {
        UnsentBest best;
        if (e.is_object()) {
            best.board = TextMember(e, "board");
            best.scoreTime = TextMember(e, "scoreTime");
            best.replayFile = TextMember(e, "replay");
            if (auto s = e.find("score"); s != e.end() && s->is_number_integer()) best.score = s->get<int>();
        }
        if (best.board.empty() || best.score <= 0) {
            rt::Log::Error("Unsent bests: an entry without a board or a score is dropped");
            continue;
        }
        entries.push_back(std::move(best));
    }
}

void UnsentBests::Add(UnsentBest best) {
    auto same =
        std::find_if(entries.begin(), entries.end(), [&](const UnsentBest& e) { return e.board == best.board; });
    if (same == entries.end())
        entries.push_back(std::move(best));
    else if (same->score < best.score)
        *same = std::move(best);
    else
        return;
    Save();
}

void UnsentBests::Remove(std::string_view board, int score) {
    const auto before = entries.size();
    std::erase_if(entries, [&](const UnsentBest& e) { return e.board == board && e.score == score; });
    if (entries.size() != before) Save();
}

void UnsentBests::Save() const {
    if (entries.empty()) {
        data.Remove(kFileName);
        return;
    }
    json list = json::array();
    for (const UnsentBest& e : entries)
        list.push_back({{"board", e.board}, {"score", e.score}, {"scoreTime", e.scoreTime}, {"replay", e.replayFile}});
    data.Write(kFileName, json{{"bests", list}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace veltrane
