/*
 * Runs one named state at a time: Play restarts the clock and poses the object at once, then
 * Update advances the clock, maps it to 0..1 and samples again.
 */
#include "runtime/ui/Animator.h"

#include <cmath>

#include "runtime/Check.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace rt {

void Animator::Play(const std::string& name) {
    auto it = states.find(name);
    RT_CHECK(it != states.end(), "animator on " + Object()->Name() + " has no state " + name);
    current = name;
    time = 0;
    if (it->second.sample) it->second.sample(*Object(), 0);
}

float Animator::StateLength(const std::string& name) const {
    auto it = states.find(name);
    return it == states.end() ? 0 : it->second.length;
}

void Animator::Update() {
    auto it = states.find(current);
    if (it == states.end()) return;
    const State& s = it->second;
    time += DeltaTime();
    // A state of zero length is sampled at its end.
    float t = 1;
    if (s.length > 0) {
        t = time / s.length;
        // `time` itself is not wrapped: with length 2 and time 5 the ratio 2.5 becomes t = 0.5.
        if (s.loop)
            t = t - std::floor(t);
        else if (t > 1)
            t = 1;
    }
    if (s.sample) s.sample(*Object(), t);
    // A looping state, or one short of its end, moves on in the next frame.
    if (s.sample && s.length > 0 && (s.loop || time < s.length)) GetWorld().RequestFrame();
}

}  // namespace rt
