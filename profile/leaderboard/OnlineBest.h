#pragma once
// The online side of the best scores: the player's online best merged into the local record
// at the start of a game, and bests that never reached the leaderboard (made offline, while
// the service was down, or before an account was made anew) sent at the next sign-in.
#include <functional>
#include <string>
#include <string_view>

#include "core/types/Difficulty.h"
#include "profile/cloud/CloudResult.h"
#include "profile/cloud/DatabaseReference.h"

namespace rt {
class World;
}

namespace veltrane::OnlineBest {

/// Reads board / user id / "score" and, when it is higher than the local best, raises the
/// local best to it, in memory and in the record's file (so a later re-read of the file
/// keeps it and a lower score never counts as a new best). `shown` gets the merged best on
/// the main loop; it is not called when nothing changed or the read failed.
void Merge(rt::World& world, Difficulty difficulty, const std::string& board,
           std::function<void(int mergedBest)> shown);

/// The entry a new best uploads: this account, the time text, its display name and the score.
std::string EntryJson(rt::World& world, int score, const std::string& scoreTime);

/// Uploads a new best at `entry` (board / user id): first, when the game flow has one, the
/// replay file of the game that made it (base64, beside the board, where a server that verifies
/// the board reads it), then the entry. `done` gets the entry's write.
void Publish(rt::World& world, const cloud::DatabaseReference& entry, int score, const std::string& scoreTime,
             std::string_view replayFile, cloud::Completion<cloud::Nothing> done);

/// Whether a failed write was the service's answer (it refused the entry) rather than its
/// absence: a refused best is not worth sending again.
bool IsRefusal(const std::string& error);

/// For each difficulty, uploads the local best when the online entry is lower or missing.
/// `board` names a difficulty's leaderboard; `scoreTime` gives the time text of an upload.
void SendOfflineBests(rt::World& world, const std::function<std::string(Difficulty)>& board,
                      const std::function<std::string()>& scoreTime);

}  // namespace veltrane::OnlineBest
