#pragma once
// Gamepads through SDL's game controller interface, played as the keyboard plays: the d-pad or
// the left stick are the arrows (held, they repeat as a key does), A is Enter, X and Y turn the
// piece (R), B goes back (Escape), Start opens the settings, the shoulder buttons are Tab and
// Shift+Tab. Pads may come and go while the game runs; every connected one plays.
//
// SDL's own joystick polling is turned off (SDL_HINT_AUTO_UPDATE_JOYSTICKS): with a pad open
// it would wake the event wait every millisecond. The main loop reads the pads itself
// (`Update`), and between frames sleeps no longer than `PollInterval()`: a frame's time while
// a pad is connected. With none, it sleeps until an event: a device appearing in /dev/input
// posts one (InputDeviceWatch), so the game at rest wakes no thread; where that watch cannot
// run, the pads are read every second instead.
#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "runtime/KeyInput.h"
#include "runtime/sdl/InputDeviceWatch.h"

namespace rt::sdl {

class GamepadInput {
public:
    /// The key a pad's button plays; none for buttons the game leaves alone.
    static std::optional<KeyPress> ButtonKey(Uint8 button);

    /// Before SDL starts: the hint that leaves the reading of the pads to `Update`.
    static void PrepareHints();

    /// press: plays a key (the backend's keyboard path, so Escape still reaches the back key).
    explicit GamepadInput(std::function<void(const KeyPress&)> press);
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    /// Starts SDL's game controller subsystem; false (with a log line) when it cannot start.
    bool Start();
    bool Started() const { return started; }
    /// Reads the pads: SDL posts their buttons, sticks and arrivals as events.
    void Update();
    /// Opens and closes pads as they come and go, and plays their buttons and stick; true
    /// when the event was a pad's. now: SDL_GetTicks().
    bool Handle(const SDL_Event& e, Uint32 now);
    /// Plays the repeats of a held direction that are due by `now`.
    void Tick(Uint32 now);
    /// Milliseconds until the next repeat of a held direction, or -1 when none is held.
    int NextRepeatIn(Uint32 now) const;
    /// The longest sleep before the pads must be read again, in milliseconds.
    /// -1: none until an event comes.
    int PollInterval() const {
        if (!pads.empty()) return kPadPollMs;
        return watch.Running() ? -1 : kHotPlugPollMs;
    }
    int Connected() const { return static_cast<int>(pads.size()); }

    static constexpr Uint32 kRepeatDelayMs = 400;
    static constexpr Uint32 kRepeatEveryMs = 120;
    /// The stick points once past kStickOn and lets go below kStickOff (of 32767).
    static constexpr int kStickOn = 16000;
    static constexpr int kStickOff = 10000;
    static constexpr int kPadPollMs = 16;
    static constexpr int kHotPlugPollMs = 1000;

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::string name;
        int stickX = 0, stickY = 0;
        std::optional<Key> stick;  // the direction the stick points to, if any
    };
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    void Hold(SDL_JoystickID id, Key key, Uint32 now);
    void LetGo(SDL_JoystickID id, Key key);
    void FollowStick(SDL_JoystickID id, Pad& pad, Uint32 now);

    std::function<void(const KeyPress&)> press;
    std::map<SDL_JoystickID, Pad> pads;
    bool started = false;
    InputDeviceWatch watch;
    // The direction held now (the latest one pressed) and by which pad.
    std::optional<Key> held;
    SDL_JoystickID heldBy = -1;
    Uint32 nextRepeat = 0;
};

}  // namespace rt::sdl
