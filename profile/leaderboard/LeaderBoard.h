#pragma once
// One entry of an online leaderboard, stored at board / user id.
#include <cstdint>
#include <optional>
#include <string>

#include "profile/cloud/DataSnapshot.h"

namespace veltrane {

class LeaderBoard {
public:
    std::optional<std::string> userID;
    /// When the entry was uploaded (UTC), as general date-and-time text.
    std::optional<std::string> scoreTime;
    /// The account's profile display name at upload.
    std::optional<std::string> displayName;
    int32_t score = 0;

    /// Compact JSON, members in the order above; absent texts are null. The replay of the
    /// game is no member: it is kept beside the board (kLeaderboardReplays), so reading the
    /// top of a board never costs the replays.
    std::string ToJson() const;
    /// Reads an entry: members the snapshot lacks (or all, when it has no value) keep their
    /// defaults; texts are taken in their text form, the score from its decimal form.
    static LeaderBoard FromSnapshot(const cloud::DataSnapshot& snapshot);
    /// A stored score: an integer, or its decimal text; anything else is 0.
    static int32_t ParseScore(const nlohmann::json& value);
};

}  // namespace veltrane
