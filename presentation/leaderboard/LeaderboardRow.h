#pragma once
// One row of a top-players list: rank, name and score, a marker on the player's own row, and on
// the day's board a button that plays the entry's game.
#include <functional>
#include <string>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class LeaderboardRow : public rt::Component {
public:
    rt::Ref<rt::Text> userRank;
    rt::Ref<rt::Text> displayName;
    rt::Ref<rt::Text> scoreValue;
    rt::Ref<rt::GameObject> thatsMe;
    /// Optional: the "Watch" button of a top entry's replay, hidden until the row may offer it.
    rt::Ref<rt::Button> watchButton;

    /// A negative rank shows no rank. The name is another player's text: it is cleaned and
    /// cut before it is shown.
    void SetUp(int rank, const std::string& name, int score, bool isMe);
    /// Shows the watch button, running `watch` when pressed; none hides it.
    void OfferWatch(std::function<void()> watch);

private:
    std::function<void()> watching;
    bool listening = false;
    float nameWidth = -1;  // the name's own width, before the button took its share
    float nameX = 0;
};

}  // namespace veltrane
