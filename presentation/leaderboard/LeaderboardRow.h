#pragma once
// One row of a top-players list: rank, name and score, and a marker on the player's own row.
#include <string>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class LeaderboardRow : public rt::Component {
public:
    rt::Ref<rt::Text> userRank;
    rt::Ref<rt::Text> displayName;
    rt::Ref<rt::Text> scoreValue;
    rt::Ref<rt::GameObject> thatsMe;

    /// A negative rank shows no rank. The name is another player's text: it is cleaned and
    /// cut before it is shown.
    void SetUp(int rank, const std::string& name, int score, bool isMe);
};

}  // namespace veltrane
