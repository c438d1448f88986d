#pragma once
// A player who goes leaves nothing behind: the account, its refresh tokens, the player's data
// ("users/UID") and its entries on every leaderboard, the boards kept per day included. One
// removal for the operator's command and the player's own deletion through the API.
#include <string>

#include "server/store/TreeStore.h"

namespace vs {

/// Removes all of it in the caller's write transaction; false when there was neither an account
/// nor anything kept for it.
bool ErasePlayer(TreeTransaction& tx, const std::string& uid);

}  // namespace vs
