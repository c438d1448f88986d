#include "core/replay/ReplayFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "formats/time/UtcStamp.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/SafeFile.h"

namespace veltrane {
namespace {

// A read that failed without a reason still gets an error text, so a result without a replay from
// here can be reported.
ReplayDecodeResult FromRead(const rt::safefile::ReadResult& read) {
    if (!read) return {std::nullopt, read.error.empty() ? std::string("cannot be read") : read.error};
    return DecodeReplay(std::string_view(read.bytes));
}

// The length test comes first because the suffix position is a subtraction that would wrap for a
// short name. The search for a slash starts at 1 to pass over the one that opens the prefix.
bool IsReplayName(std::string_view name) {
    return name.size() > kReplayPrefix.size() + kReplaySuffix.size() &&
           name.substr(0, kReplayPrefix.size()) == kReplayPrefix &&
           name.substr(name.size() - kReplaySuffix.size()) == kReplaySuffix &&
           name.find('/', 1) == std::string_view::npos;
}

}  // namespace

std::string ReplayFileName(const Replay& replay, int64_t whenMillis) {
    std::string name = std::string(kReplayPrefix) + timestamp::UtcStamp(whenMillis, timestamp::Style::Basic) + "-" +
                       FactsOf(replay.difficulty).textKey;
    if (replay.daily) name += "-daily";
    return name + std::string(kReplaySuffix);
}

std::string StoreReplay(const rt::DataFolder& data, const Replay& replay) {
    int64_t when = timestamp::UnixMillisNow();
    std::string name = ReplayFileName(replay, when);
    // Two games never end in the same millisecond by hand; a tool may: take the next free one.
    for (int tries = 0; data.Exists(name) && tries < 1000; ++tries) name = ReplayFileName(replay, ++when);
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    if (!data.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        rt::Log::Error("Replay: the replay of this game could not be written");
        return {};
    }
    const std::vector<std::string> all = ListReplays(data);
    for (size_t i = kKeptReplays; i < all.size(); ++i) data.Remove(all[i]);
    return name;
}

std::vector<std::string> ListReplays(const rt::DataFolder& data) {
    std::vector<std::string> names;
    if (!data.IsSet()) return names;
    std::error_code ec;
    // The error_code forms report a bad folder without throwing; the loop ends and the names
    // gathered so far are returned.
    for (std::filesystem::directory_iterator it(data.Path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = "/" + it->path().filename().string();
        if (IsReplayName(name) && it->is_regular_file(ec)) names.push_back(name);
    }
    // The stamp sorts as the time does.
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

ReplayDecodeResult ReadReplay(const rt::DataFolder& data, std::string_view name) {
    return FromRead(data.ReadChecked(name, kMaxReplayBytes));
}

ReplayDecodeResult ReadReplayFile(const std::string& path) {
    return FromRead(rt::safefile::ReadRegular(path, kMaxReplayBytes, true));
}

}  // namespace veltrane
