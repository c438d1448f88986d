#pragma once
// The player's record kept on the device: account id and name, the best score and the
// achievements earned on each difficulty. Stored as compact JSON in "/localUser.user".
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types/Difficulty.h"

namespace rt {
class World;
}

namespace veltrane {

struct UserParseResult;

class User {
public:
    std::optional<std::string> userID;
    std::optional<std::string> displayName;
    std::map<Difficulty, int32_t> highScore{{Difficulty::Easy, 0}, {Difficulty::Normal, 0}, {Difficulty::Hard, 0}};
    /// Achievement numbers per difficulty, in order of earning.
    std::map<Difficulty, std::vector<int32_t>> achievements;

    /// A test that records: false when the number is already listed for the difficulty;
    /// otherwise records it through LoginManager (which re-reads and rewrites the file) and
    /// returns true.
    bool IsNewAchivement(rt::World& world, Difficulty difficulty, int achivement);

    bool HasAchievement(Difficulty difficulty, int achievement) const;

    /// Compact JSON with the members in declaration order; absent texts are null.
    std::string ToJson() const;

    /// Reads a record; members or difficulty keys the text lacks keep a fresh record's
    /// defaults. Fails (with a message) when the text is not a JSON object or breaks the size
    /// and depth limits; a readable object with parts that cannot be taken (an unknown key, a
    /// value out of range) is read without them and says so in `lost`.
    static UserParseResult FromJson(std::string_view text);

    /// A record is a few hundred bytes; a much larger file is not one.
    static constexpr size_t kMaxFileBytes = 64u << 10;
    /// Achievement numbers are lengths of a climb to the target value.
    static constexpr int32_t kMinAchievement = 1;
    static constexpr int32_t kMaxAchievement = 9;
};

struct UserParseResult {
    std::optional<User> user;
    std::string error;
    /// What a readable file held that the record leaves out; empty when nothing.
    std::string lost;
};

}  // namespace veltrane
