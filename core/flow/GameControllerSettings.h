#pragma once
// The timings of the game screen's drop cycle, as the screen's authoring may set them: the copy
// of a merging piece flies for the trip time, the 9s are checked just after it lands, the next
// pass starts just after that; a drop that merges nothing ends a little later.
#include <string>

namespace veltrane {

struct GameControllerSettings {
    /// Seconds a copy of a merging piece flies to its neighbour.
    float retirementTripTime = 0.2f;
    /// After the trip: the 9s leave, then the next pass starts.
    float nineCheckAfterTrip = 0.05f;
    float nextPassAfterTrip = 0.1f;
    /// After the trip: the end of the cycle, once a pass found nothing.
    float cycleEndAfterTrip = 0.2f;
    /// From a new achievement to its panel.
    float achievementPanelDelay = 2.0f;
    /// From the last move to the game-over panel.
    float gameOverDelay = 2.0f;

    /// Why these settings cannot run the cycle (the 9s must leave before the next pass
    /// starts, no time may be negative), or empty.
    constexpr const char* Fault() const {
        if (retirementTripTime < 0 || nineCheckAfterTrip < 0 || cycleEndAfterTrip < 0 || achievementPanelDelay < 0 ||
            gameOverDelay < 0)
            return "a time is negative";
        if (nextPassAfterTrip <= nineCheckAfterTrip) return "the next pass would start before the 9s leave";
        return "";
    }
    /// These settings, or the defaults when they cannot run the cycle (with a log line).
    GameControllerSettings Checked() const;
};

// The defaults are checked once, here.
static_assert(GameControllerSettings{}.Fault()[0] == '\0');

}  // namespace veltrane
