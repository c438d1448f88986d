/*
 * Feeds hand-made SDL events to SdlInput and checks what reaches the objects of a test world. Send
 * passes each event on with a fixed layout and point-to-pixel factor. Pointer events end up at a
 * probe component that notes which handlers ran and where; key and text events end up at a text
 * field or at the input's callbacks. Handling is stateful, so the order of events within a test
 * matters: a press opens a gesture that later moves, releases or a loss of focus act on.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/headless/TestWorld.h"
#include "runtime/sdl/SdlInput.h"
#include "runtime/sdl/SurfaceLayout.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/TextInput.h"

namespace {

using rt::Vec2;

class Probe : public rt::Component, public rt::IDragHandler, public rt::ITapHandler {
public:
    std::vector<std::string> seen;
    Vec2 last;
    void OnBeginDrag(const rt::PointerEvent& e) override { Note("begin", e); }
    void OnDrag(const rt::PointerEvent& e) override { Note("drag", e); }
    void OnEndDrag(const rt::PointerEvent& e) override { Note("end", e); }
    void OnCancelDrag(const rt::PointerEvent& e) override { Note("cancel", e); }
    void OnTap(const rt::PointerEvent& e) override { Note("tap", e); }

private:
    // Repeats in a row are noted once, so a drag with any number of moves reads begin, drag, end.
    // The position is updated on each call, even when no name is added.
    void Note(const char* what, const rt::PointerEvent& e) {
        if (seen.empty() || seen.back() != what) seen.emplace_back(what);
        last = e.position;
    }
};

// SDL_Event is a union, so `type` decides whether the coordinates go into `motion` or `button`.
// `which` names the device; SDL_TOUCH_MOUSEID marks mouse events that SDL derives from touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT, e.button.which = which;
    }
    return e;
}
// Unlike the mouse's, finger coordinates are fractions of the window, from 0 to 1.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x, e.tfinger.y = y, e.tfinger.fingerId = id;
    return e;
}
SDL_Event Key(SDL_Keycode k, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event Typed(const char* s) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the last byte is never written, so the text stays terminated
    // even when a longer string is cut.
    std::strncpy(e.text.text, s, sizeof(e.text.text) - 1);
    return e;
}
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A window of 270 x 480 points drawn at 540 x 960 pixels (high-DPI): a point is 4 units.
struct SdlInputTest : ::testing::Test {
    rt::TestWorld tw;
    rt::sdl::SdlInput input{tw.world()};
    // No scaler, so the scale is 0.5. The window point (135, 240) becomes pixel (270, 480) and
    // then unit (540, 960), the centre of `piece`.
    rt::sdl::SurfaceLayout layout = rt::sdl::SurfaceLayout::Compute(540, 960, nullptr);
    Vec2 hiDpi{2, 2};
    rt::GameObject* piece = tw->CreateObject("piece");
    Probe* probe = piece->AddComponent<Probe>();
    void SetUp() override {
        piece->SetLocalPosition({540, 960});
        piece->SetSize({200, 200});
        piece->AddComponent<rt::Image>();
    }
    void Send(const SDL_Event& e) { input.Handle(e, layout, hiDpi); }
};

TEST_F(SdlInputTest, MouseDragArrivesInInterfaceUnits) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 135, 240));  // the window centre
    Send(Mouse(SDL_MOUSEMOTION, 160, 200));
    // 25 points to the right are 100 units. Window y runs down and units run up, so going from 240
    // to 200 adds 160.
    EXPECT_NEAR(probe->last.x, 540 + 25 * 4, 0.01);
    EXPECT_NEAR(probe->last.y, 960 + 40 * 4, 0.01);
    Send(Mouse(SDL_MOUSEBUTTONUP, 170, 200));
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_NEAR(probe->last.x, 540 + 35 * 4, 0.01);

    probe->seen.clear();
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 135, 240));
    // A move of one point, 4 units, is too short to begin a drag, so the release counts as a tap.
    Send(Mouse(SDL_MOUSEBUTTONUP, 136, 240));
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"tap"}));
}

TEST_F(SdlInputTest, FirstFingerOnlyAndNoDoubleFromTouchMouse) {
    Send(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 7));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 135, 240, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    Send(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 8));                    // a second finger
    // The second finger's move must not reach the probe; only finger 7 steers the gesture.
    Send(Finger(SDL_FINGERMOTION, 0.1f, 0.1f, 8));
    Send(Finger(SDL_FINGERMOTION, 0.6f, 0.5f, 7));
    EXPECT_NEAR(probe->last.x, 0.6 * 1080, 0.1);
    Send(Finger(SDL_FINGERUP, 0.1f, 0.1f, 8));
    // Lifting the second finger leaves the first one's press open.
    EXPECT_TRUE(tw->Pointer().Pressed());
    Send(Finger(SDL_FINGERUP, 0.6f, 0.5f, 7));
    Send(Mouse(SDL_MOUSEBUTTONUP, 160, 240, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_FALSE(tw->Pointer().Pressed());
}

TEST_F(SdlInputTest, LosingFocusCancelsTheGesture) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 135, 240));
    Send(Mouse(SDL_MOUSEMOTION, 170, 240));
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    // The gesture ends in "cancel", not "end", so a handler can tell an interrupted drag from a
    // finished one.
    EXPECT_EQ(probe->seen.back(), "cancel");
    EXPECT_FALSE(tw->Pointer().Pressed());
    Send(Mouse(SDL_MOUSEBUTTONUP, 170, 240));  // the release that follows changes nothing
    EXPECT_EQ(probe->seen.back(), "cancel");
}

TEST_F(SdlInputTest, KeysGoToTheFocusedFieldEscapeGoesBack) {
    int backs = 0, toggles = 0;
    input.onBack = [&] { ++backs; };
    input.onToggleFullscreen = [&] { ++toggles; };
    rt::GameObject* o = tw->CreateObject("field");
    o->SetLocalPosition({540, 300});
    o->SetSize({600, 100});
    o->AddComponent<rt::Image>();
    auto* field = o->AddComponent<rt::TextInput>();
    std::string submitted;
    auto sub = field->onSubmit.Subscribe([&](const std::string& s) { submitted = s; });

    Send(Typed("x"));  // nobody has the focus
    EXPECT_EQ(field->text, "");
    field->Focus();
    Send(Typed("Ölga"));
    // Takes away the final "a", which is then typed again. The text comes out whole although its
    // first letter is two bytes in UTF-8.
    Send(Key(SDLK_BACKSPACE));
    Send(Typed("a"));
    Send(Key(SDLK_RETURN));
    EXPECT_EQ(submitted, "Ölga");
    Send(Key(SDLK_RETURN, KMOD_LALT));  // Alt+Enter is the fullscreen key, not a submit
    Send(Key(SDLK_F11));
    // One from Alt+Enter, one from F11.
    EXPECT_EQ(toggles, 2);
    Send(Key(SDLK_ESCAPE));  // first Escape leaves the field
    EXPECT_EQ(rt::TextInput::FocusedInput(), nullptr);
    // The field used up the first Escape. Only with no field in focus does the key reach onBack.
    EXPECT_EQ(backs, 0);
    Send(Key(SDLK_ESCAPE));
    EXPECT_EQ(backs, 1);

    // A press elsewhere takes the focus away; one on the field keeps it.
    field->Focus();
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 135, 405));  // unit (540, 300): the field
    Send(Mouse(SDL_MOUSEBUTTONUP, 135, 405));
    EXPECT_EQ(rt::TextInput::FocusedInput(), field);
    // The window centre, where `piece` lies, well away from the field.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 135, 240));
    Send(Mouse(SDL_MOUSEBUTTONUP, 135, 240));
    EXPECT_EQ(rt::TextInput::FocusedInput(), nullptr);
}

}  // namespace
