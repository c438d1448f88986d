#pragma once
// Watching a finished game again: the game screen opens on the replay's deal and plays its
// moves back with the rules, nothing of the player's at stake. The game-over panel and the
// statistics screen start it; its close button or the back key ends it.
#include <functional>
#include <memory>
#include <string>

#include "core/replay/Replay.h"

namespace rt {
class World;
}

namespace veltrane {

/// Opens again, on the screen the watching came back to, the panel it was started from.
using ReopenPanel = std::function<void(rt::World&)>;

/// Opens the game screen playing `replay`; closing it goes to `returnScreen` and there runs
/// `reopen` (if any), so the player is back where they chose the replay. False (with a log
/// line) when there is no game holder to carry it.
bool WatchReplay(rt::World& world, std::shared_ptr<const Replay> replay, const std::string& returnScreen,
                 ReopenPanel reopen = {}, std::string caption = {});
/// Whose game is being watched ("Ann · 1,240"), as WatchReplay was told; empty for the player's own.
std::string WatchCaption(rt::World& world);
/// The same for a replay file of the data folder ("/replay-….replay", as ListReplays names
/// them); a file that cannot be used is a log line and false, and nothing changes.
bool WatchReplayFile(rt::World& world, const std::string& name, const std::string& returnScreen,
                     ReopenPanel reopen = {});
/// Ends the watching: the player's difficulty and deal come back, the clock runs at its own
/// speed again, and the screen the watching came from opens.
void StopWatchingReplay(rt::World& world);
/// True while a replay is being watched.
bool WatchingReplay(rt::World& world);

}  // namespace veltrane
