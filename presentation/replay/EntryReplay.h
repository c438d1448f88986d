#pragma once
// The replay of a leaderboard entry, kept beside the board by the service (verified there when
// the board verifies its entries), fetched only when the player asks to watch it.
#include <functional>
#include <memory>
#include <string>

#include "core/replay/Replay.h"
#include "runtime/World.h"

namespace veltrane {

/// Reads leaderBoardReplays/<board>/<uid> and decodes it; `done` gets the replay on the main
/// loop, or none (with a log line) when there is no service, no replay, or one the game cannot
/// use (the service refused it to this player, a damaged or hostile text).
void FetchEntryReplay(rt::World& world, const std::string& board, const std::string& uid,
                      std::function<void(std::shared_ptr<const Replay>)> done);

}  // namespace veltrane
