#pragma once
// The player's record kept on the device: account id and name, the best score and the
// achievements earned on each difficulty. Stored as compact JSON in "/localUser.user".
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types/Difficulty.h"

namespace veltrane {

struct UserParseResult;

class User {
public:
    std::optional<std::string> userID;
    std::optional<std::string> displayName;
    std::map<Difficulty, int32_t> highScore{
        {Difficulty::Easy, 0}, {Difficulty::Normal, 0}, {Difficulty::Hard, 0}};
    /// Achievement numbers per difficulty, in order of earning.
    std::map<Difficulty, std::vector<int32_t>> achievements;

    /// A test that records: false when the number is already listed for the difficulty;
    /// otherwise records it through LoginManager (which re-reads and rewrites the file) and
    /// returns true.
    bool IsNewAchivement(Difficulty difficulty, int achivement);

    bool HasAchievement(Difficulty difficulty, int achievement) const;

    /// Compact JSON with the members in declaration order; absent texts are null.
    std::string ToJson() const;

    /// Reads a record; members or difficulty keys the text lacks keep a fresh record's
    /// defaults. Fails (with a message) only when the text is not a JSON object.
    static UserParseResult FromJson(std::string_view text);
};

struct UserParseResult {
    std::optional<User> user;
    std::string error;
};

}  // namespace veltrane
