#pragma once
// Finished games' replays in the data folder: one file per game, named by the moment it
// ended ("/replay-20261224T011530.123Z-normal.replay"), the newest kKeptReplays kept.
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/replay/ReplayCodec.h"

namespace rt {
class DataFolder;
}

namespace veltrane {

inline constexpr size_t kKeptReplays = 200;
inline constexpr std::string_view kReplayPrefix = "/replay-";
inline constexpr std::string_view kReplaySuffix = ".replay";

/// The file name of a replay of a game that ended at `when` (milliseconds since 1970, UTC).
std::string ReplayFileName(const Replay& replay, int64_t whenMillis);
/// Writes the replay as a new file and drops the oldest beyond kKeptReplays; the name written,
/// or empty (and a log line) when it could not be written.
std::string StoreReplay(const rt::DataFolder& data, const Replay& replay);
/// The replays in the folder, newest first ("/replay-….replay").
std::vector<std::string> ListReplays(const rt::DataFolder& data);
/// Reads and decodes one replay file of the folder (a regular file within the cap); the error
/// says why it cannot be used.
ReplayDecodeResult ReadReplay(const rt::DataFolder& data, std::string_view name);
/// The same for a file given by its path (the simulator's, the viewer's entry).
ReplayDecodeResult ReadReplayFile(const std::string& path);

}  // namespace veltrane
