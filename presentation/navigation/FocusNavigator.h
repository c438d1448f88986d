#pragma once
// The keyboard's focus: Tab and Shift+Tab (or the arrows) go through what a finger could tap
// now — the decks holding a piece, then the buttons, sliders and text fields from the top down;
// Enter or Space presses a button or starts typing in a field, Left and Right move a slider. On a deck the arrows move the board
// cursor, R turns the piece, Enter or Space places it and Escape sends it home; 1–3 go straight
// to a deck. Whatever a panel covers is out of reach while it is open; when it closes, the
// focus goes back to what had it before. The outline shows from the first key until the next
// press of a finger or the mouse. Escape on anything but a lifted piece is left to the back key.
// Menu (a gamepad's Start) presses the settings button (MenuKeyButton) when it can be reached.
#include <vector>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/KeyInput.h"
#include "runtime/Ref.h"

namespace veltrane {

class FocusNavigator : public rt::Component {
public:
    /// What can have the focus: a deck (by number) or the object of a button, slider or field.
    struct Target {
        int deck = -1;
        rt::Ref<rt::GameObject> object;
        bool operator==(const Target& o) const { return deck == o.deck && object.Get() == o.object.Get(); }
    };

    rt::Color outlineColor{40, 120, 220, 255};

    bool OnKey(const rt::KeyPress& press);
    /// Everything the focus can reach now, in Tab order.
    std::vector<Target> Reachable() const;
    /// The focused target, when there is one.
    const Target& Focused() const { return focus; }

protected:
    void Awake() override;
    /// The outline follows its target as the step left it (a panel sliding in, a control gone).
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool HasFocus() const;
    bool IsReachable(const Target& t) const;
    void Step(int by);
    void FocusOn(const Target& t);
    bool OnDeckKey(const rt::KeyPress& press);
    bool OnControlKey(const rt::KeyPress& press);
    bool PressMenuButton();
    /// Keeps the focus on something reachable, back on what had it before a panel opened.
    void Settle();
    void DrawOutline();

    rt::Subscription listening;
    Target focus;
    /// What had the focus when a panel covered it, newest last.
    std::vector<Target> behind;
    bool shown = false;
    rt::Ref<rt::GameObject> outline;
};

}  // namespace veltrane
