#pragma once
// Turns the wall clock of a main loop into frame times. A loop that slept while nothing moved
// lets the world's clock catch up with the sleep through World::Idle and then steps one plain
// frame, so a wait of 2 s falls due after 2 s of wall time and nothing that animates by its
// frame time jumps in the first frame after a sleep. Busy frames are capped (a stall of the
// machine shows as a slow frame, not as a jump).
#include <algorithm>

namespace rt {

class FrameClock {
public:
    /// The longest frame a busy loop steps.
    static constexpr double kMaxFrame = 0.1;

    explicit FrameClock(double wallNow) : last(wallNow) {}

    struct Tick {
        double idle = 0;  ///< seconds for World::Idle before the step
        float step = 0;   ///< the frame time of the step
    };
    /// The tick at wall time `wallNow`; `slept` is whether the loop waited for input or a
    /// deadline since the previous tick; `period` is the display's frame period.
    Tick Next(double wallNow, bool slept, double period) {
        const double elapsed = std::max(0.0, wallNow - last);
        last = wallNow;
        if (!slept) return {0, static_cast<float>(std::min(elapsed, kMaxFrame))};
        const double step = std::min(elapsed, period);
        return {elapsed - step, static_cast<float>(step)};
    }

private:
    double last;
};

}  // namespace rt
