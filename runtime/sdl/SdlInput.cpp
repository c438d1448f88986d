#include "runtime/sdl/SdlInput.h"

#include <algorithm>
#include <optional>

#include "runtime/KeyInput.h"
#include "runtime/Pointer.h"
#include "runtime/World.h"
#include "runtime/ui/TextInput.h"

namespace rt::sdl {

namespace {

// Keypad Enter and digits give the same Key as the main ones. No value means the key is never
// offered to KeyInput.
std::optional<Key> PlayKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_TAB: return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_r: return Key::Rotate;
        case SDLK_1:
        case SDLK_KP_1: return Key::Deck1;
        case SDLK_2:
        case SDLK_KP_2: return Key::Deck2;
        case SDLK_3:
        case SDLK_KP_3: return Key::Deck3;
        default: return std::nullopt;
    }
}

}  // namespace

void SdlInput::Press(Vec2 units, bool mouse) {
    // A press outside the focused text field takes the focus away, as on a phone.
    if (TextInput* focused = TextInput::FocusedInput()) {
        // A press on empty space hits nothing and clears the focus too; a hit on a child of the
        // field counts as inside it. This runs before the press is passed on, so whatever the
        // press does to the focus comes last.
        GameObject* hit = world.Pointer().HitTest(units);
        GameObject* field = focused->Object();
        if (!hit || (hit != field && !hit->IsDescendantOf(field))) TextInput::ClearFocus();
    }
    world.Pointer().Press(units, mouse);
}

void SdlInput::Handle(const SDL_Event& e, const SurfaceLayout& layout, Vec2 scale) {
    auto fromWindow = [&](int x, int y) {
        return layout.ToUnits({static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y});
    };
    auto fromTouch = [&](float x, float y) {
        return layout.ToUnits(
            {x * static_cast<float>(layout.PixelWidth()), y * static_cast<float>(layout.PixelHeight())});
    };
    PointerRouter& pointer = world.Pointer();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || fingerDown) break;
            if (e.button.button == SDL_BUTTON_RIGHT && !mouseDown) {
                pointer.Turn(fromWindow(e.button.x, e.button.y));
                break;
            }
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown = true;
            Press(fromWindow(e.button.x, e.button.y), true);
            break;
        case SDL_MOUSEWHEEL: {
            // One turn per wheel step; a touchpad's burst of small steps turns once.
            if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0 || mouseDown || fingerDown) break;
            if (e.wheel.timestamp - lastWheelTurn < kWheelPauseMs && lastWheelTurn != 0) break;
            lastWheelTurn = e.wheel.timestamp;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            pointer.Turn(fromWindow(x, y));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            pointer.Move(fromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
            mouseDown = false;
            pointer.Release(fromWindow(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            if (fingerDown || mouseDown) break;
            fingerDown = true;
            finger = e.tfinger.fingerId;
            Press(fromTouch(e.tfinger.x, e.tfinger.y), false);
            break;
        case SDL_FINGERMOTION:
            if (fingerDown && e.tfinger.fingerId == finger) pointer.Move(fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (!fingerDown || e.tfinger.fingerId != finger) break;
            fingerDown = false;
            pointer.Release(fromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                if (mouseDown || fingerDown) pointer.Cancel();
                mouseDown = fingerDown = false;
            }
            break;
        case SDL_TEXTINPUT:
            if (TextInput* field = TextInput::FocusedInput()) {
                field->SetComposition({});
                field->Type(e.text.text);
            }
            break;
        case SDL_TEXTEDITING:
            if (TextInput* field = TextInput::FocusedInput()) field->SetComposition(e.edit.text);
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                if (!e.key.repeat && onToggleFullscreen) onToggleFullscreen();
                break;
            }
            TextInput* field = TextInput::FocusedInput();
            // Keyboard play and the focus, unless a text field takes the keys.
            if (!field)
                if (const auto play = PlayKey(key)) {
                    const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
                    if (KeyInput::Of(world).Press({*play, shift, e.key.repeat != 0})) break;
                }
            if (!field && key == SDLK_m && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
                if (!e.key.repeat && onToggleMute) onToggleMute();
                break;
            }
            if (key == SDLK_ESCAPE) {
                if (e.key.repeat) break;
                if (field)
                    TextInput::ClearFocus();
                else if (onBack)
                    onBack();
            } else if (field && !field->composition.empty()) {
                // The input method owns the keys while it composes.
            } else if (field && key == SDLK_BACKSPACE) {
                field->Backspace();
            } else if (field && key == SDLK_DELETE) {
                field->Delete();
            } else if (field && key == SDLK_LEFT) {
                field->MoveCaret(-1);
            } else if (field && key == SDLK_RIGHT) {
                field->MoveCaret(1);
            } else if (field && key == SDLK_HOME) {
                field->CaretHome();
            } else if (field && key == SDLK_END) {
                field->CaretEnd();
            } else if (field && key == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) {
                if (char* clip = SDL_GetClipboardText()) {
                    field->Type(clip);  // line breaks and other control characters are dropped
                    SDL_free(clip);
                }
            } else if (field && (key == SDLK_RETURN || key == SDLK_KP_ENTER) && !e.key.repeat) {
                field->Submit();
            }
            break;
        }
        default: break;
    }
}

void SdlInput::PadPress(const KeyPress& press) {
    if (TextInput* field = TextInput::FocusedInput()) {
        if (press.key == Key::Enter) {
            if (!press.repeat) field->Submit();
            return;
        }
        TextInput::ClearFocus();
        if (press.key == Key::Escape) return;
    }
    if (KeyInput::Of(world).Press(press)) return;
    if (press.key == Key::Escape && !press.repeat && onBack) onBack();
}

void SdlInput::SyncTextInput(const SurfaceLayout& layout, Vec2 scale) {
    TextInput* field = TextInput::FocusedInput();
    const bool want = field && field->IsActiveAndEnabled();
    if (want && !textInputOn) {
        // Tell the IME where the field is, in window points.
        GameObject* o = field->Object();
        const Vec2 s = o->Size();
        const Affine m = o->WorldMatrix();
        // Two opposite corners of the field, measured from its centre; the min and abs below make
        // a rectangle whichever way the axes run.
        const Vec2 a = layout.ToPixels(m.Apply({-s.x / 2, s.y / 2}));
        const Vec2 b = layout.ToPixels(m.Apply({s.x / 2, -s.y / 2}));
        // Dividing by scale undoes the step in Handle: pixel 200 at scale 2 is point 100.
        SDL_Rect r{static_cast<int>(std::min(a.x, b.x) / scale.x), static_cast<int>(std::min(a.y, b.y) / scale.y),
                   static_cast<int>(std::abs(b.x - a.x) / scale.x), static_cast<int>(std::abs(b.y - a.y) / scale.y)};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
        textInputOn = true;
    } else if (!want && textInputOn) {
        SDL_StopTextInput();
        textInputOn = false;
    }
}

}  // namespace rt::sdl
