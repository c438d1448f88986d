#include "server/store/PlayerErasure.h"

namespace vs {

bool ErasePlayer(TreeTransaction& tx, const std::string& uid) {
    if (!IsValidKey(uid)) return tx.DeleteAccount(uid);
    bool found = tx.DeleteAccount(uid);
    if (tx.Exists({"users", uid})) {
        tx.Write({"users", uid}, Json());
        found = true;
    }
    // Entries stay found when the account is already gone: older servers' deletions left them.
    for (const Path& entry : tx.LocationsKeyedBy("leaderBoard", uid)) {
        tx.Write(entry, Json());
        found = true;
    }
    return found;
}

}  // namespace vs
