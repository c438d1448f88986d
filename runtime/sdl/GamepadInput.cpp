#include "runtime/sdl/GamepadInput.h"

#include <cstdlib>

#include "runtime/Log.h"

namespace rt::sdl {

namespace {

bool IsDirection(Key k) { return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down; }

/// Where a stick at (x, y) points: its stronger axis, once past `reach`.
std::optional<Key> StickDirection(int x, int y, int reach) {
    if (std::abs(x) < reach && std::abs(y) < reach) return std::nullopt;
    if (std::abs(x) >= std::abs(y)) return x < 0 ? Key::Left : Key::Right;
    return y < 0 ? Key::Up : Key::Down;  // SDL's sticks count down as positive
}

}  // namespace

std::optional<KeyPress> GamepadInput::ButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyPress{Key::Left};
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyPress{Key::Right};
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyPress{Key::Up};
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyPress{Key::Down};
        case SDL_CONTROLLER_BUTTON_A: return KeyPress{Key::Enter};
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_Y: return KeyPress{Key::Rotate};
        case SDL_CONTROLLER_BUTTON_B: return KeyPress{Key::Escape};
        case SDL_CONTROLLER_BUTTON_START: return KeyPress{Key::Menu};
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyPress{Key::Tab};
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyPress{Key::Tab, true};
        default: return std::nullopt;
    }
}

void GamepadInput::PrepareHints() { SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0"); }

GamepadInput::GamepadInput(std::function<void(const KeyPress&)> p) : press(std::move(p)) {}

GamepadInput::~GamepadInput() {
    for (auto& [id, pad] : pads)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    pads.clear();
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadInput::Start() {
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("gamepads are off: ") + SDL_GetError());
        return false;
    }
    started = true;
    // Without an input folder (a machine with no input devices yet), its making is watched.
    if (!watch.Start("/dev/input") && !watch.Start("/dev"))
        Log::Info("gamepads plugged in later are looked for every second (no device watch)");
    return true;
}

void GamepadInput::Update() {
    if (started) SDL_GameControllerUpdate();
}

void GamepadInput::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Error(std::string("a gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads.count(id)) {  // announced twice (present at start and added)
        SDL_GameControllerClose(c);
        return;
    }
    const char* name = SDL_GameControllerName(c);
    Pad& pad = pads[id];
    pad.controller = c;
    pad.name = name ? name : "a gamepad";
    Log::Info("Gamepad connected: " + pad.name);
}

void GamepadInput::Close(SDL_JoystickID id) {
    const auto it = pads.find(id);
    if (it == pads.end()) return;
    if (heldBy == id) held.reset();
    Log::Info("Gamepad disconnected: " + it->second.name);
    SDL_GameControllerClose(it->second.controller);
    pads.erase(it);
}

void GamepadInput::Hold(SDL_JoystickID id, Key key, Uint32 now) {
    held = key;
    heldBy = id;
    nextRepeat = now + kRepeatDelayMs;
    press(KeyPress{key});
}

void GamepadInput::LetGo(SDL_JoystickID id, Key key) {
    if (held == key && heldBy == id) held.reset();
}

void GamepadInput::FollowStick(SDL_JoystickID id, Pad& pad, Uint32 now) {
    // Past kStickOn it points; it keeps pointing until it comes back below kStickOff, so a
    // stick resting near the edge of its dead zone does not chatter.
    std::optional<Key> pointing = StickDirection(pad.stickX, pad.stickY, kStickOn);
    if (!pointing && pad.stick && StickDirection(pad.stickX, pad.stickY, kStickOff)) pointing = pad.stick;
    if (pointing == pad.stick) return;
    if (pad.stick) LetGo(id, *pad.stick);
    pad.stick = pointing;
    if (pointing) Hold(id, *pointing, now);
}

bool GamepadInput::Handle(const SDL_Event& e, Uint32 now) {
    // A device came or went: SDL looks at the devices when the pads are read, and posts the
    // arrival or the departure of a pad.
    if (watch.Running() && e.type == watch.EventType()) {
        Update();
        return true;
    }
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!pads.count(e.cbutton.which)) return true;
            const std::optional<KeyPress> key = ButtonKey(e.cbutton.button);
            if (!key) return true;
            if (e.type == SDL_CONTROLLERBUTTONUP) {
                LetGo(e.cbutton.which, key->key);
            } else if (IsDirection(key->key)) {
                Hold(e.cbutton.which, key->key, now);
            } else {
                press(*key);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto it = pads.find(e.caxis.which);
            if (it == pads.end()) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) it->second.stickX = e.caxis.value;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) it->second.stickY = e.caxis.value;
            FollowStick(e.caxis.which, it->second, now);
            return true;
        }
        default: return false;
    }
}

void GamepadInput::Tick(Uint32 now) {
    if (!held || static_cast<Sint32>(now - nextRepeat) < 0) return;
    nextRepeat = now + kRepeatEveryMs;
    press(KeyPress{*held, false, true});
}

int GamepadInput::NextRepeatIn(Uint32 now) const {
    if (!held) return -1;
    const Sint32 left = static_cast<Sint32>(nextRepeat - now);
    return left > 0 ? left : 0;
}

}  // namespace rt::sdl
