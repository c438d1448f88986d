#pragma once
// Turns SDL events into the world's pointer gestures and text input:
//   left mouse button, or the first finger of a touch (later fingers are ignored), becomes
//   Press / Move / Release in interface units; losing the window focus cancels a gesture; a
//   right click or a wheel step (one per pause) turns what is under the pointer;
//   typed text, Backspace and Enter go to the focused TextInput; Escape first takes the focus
//   from a text field, otherwise calls onBack; F11 and Alt+Enter call onToggleFullscreen; M
//   (outside a text field, without Ctrl or Alt) calls onToggleMute.
//   Arrows, Tab, Enter, Space, Escape, R and 1–3 go first to the world's KeyInput (keyboard
//   play and focus); what it does not take keeps its meaning above.
//   A gamepad's keys (GamepadInput) take the same road through `PadPress`.
// Text input (the on-screen keyboard, IME) is on only while a text field has the focus.
#include <SDL.h>

#include <functional>

#include "runtime/KeyInput.h"
#include "runtime/Math.h"
#include "runtime/sdl/SurfaceLayout.h"

namespace rt {
class World;
}

namespace rt::sdl {

class SdlInput {
public:
    explicit SdlInput(World& w) : world(w) {}

    std::function<void()> onBack;
    std::function<void()> onToggleFullscreen;
    /// M, while no text field has the focus.
    std::function<void()> onToggleMute;

    /// windowToPixels: drawable pixels per window point (high-DPI displays have more than 1).
    void Handle(const SDL_Event& e, const SurfaceLayout& layout, Vec2 windowToPixels);
    /// A key played on a gamepad. In a text field, Enter sends it, Escape leaves it and the
    /// other keys leave it and go on; what the world's KeyInput does not take goes as the
    /// keyboard's would (Escape goes back).
    void PadPress(const KeyPress& press);
    /// Starts or stops SDL text input to follow the focused text field; call once per frame.
    void SyncTextInput(const SurfaceLayout& layout, Vec2 windowToPixels);

private:
    void Press(Vec2 units, bool mouse);
    static constexpr Uint32 kWheelPauseMs = 250;
    Uint32 lastWheelTurn = 0;

    World& world;
    bool mouseDown = false;
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    bool textInputOn = false;
};

}  // namespace rt::sdl
