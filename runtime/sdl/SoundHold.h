#pragma once
// Whether the game's sound is held: while the player has muted it (M), or while the window is
// away from the focus and the player asked for quiet then (on by default). The device pauses
// what plays and goes on from there when let go.
#include "runtime/Audio.h"

namespace rt::sdl {

class SoundHold {
public:
    SoundHold(IAudioDevice& d, bool pauseWhenUnfocused) : device(d), pauseUnfocused(pauseWhenUnfocused) {}

    void SetFocused(bool on) {
        focused = on;
        Apply();
    }
    void ToggleMute() {
        muted = !muted;
        Apply();
    }
    bool Muted() const { return muted; }
    bool Held() const { return held; }

private:
    void Apply() {
        const bool now = muted || (pauseUnfocused && !focused);
        if (now != held) device.SetHeld(now);
        held = now;
    }

    IAudioDevice& device;
    bool pauseUnfocused;
    bool focused = true, muted = false, held = false;
};

}  // namespace rt::sdl
