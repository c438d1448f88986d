#include "presentation/navigation/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "core/deck/KeyboardPlacement.h"
#include "presentation/navigation/MenuKeyButton.h"
#include "runtime/Pointer.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/TextInput.h"

namespace veltrane {

namespace {

// The local origin is the middle of the object; DrawOutline likewise takes its corners at half the
// size on either side.
rt::Vec2 Centre(const rt::GameObject* o) { return o->WorldMatrix().Apply({0, 0}); }

rt::GameObject* Root(rt::GameObject* o) {
    while (o && o->Parent()) o = o->Parent();
    return o;
}

}  // namespace

void FocusNavigator::Awake() {
    listening = rt::KeyInput::Of(GetWorld()).Listen([this](const rt::KeyPress& p) { return OnKey(p); });
}

void FocusNavigator::OnDestroy() {
    listening.Reset();
    if (rt::GameObject* o = outline.Get()) GetWorld().Destroy(o);
}

bool FocusNavigator::IsReachable(const Target& t) const {
    rt::World& world = GetWorld();
    if (t.deck >= 0) {
        KeyboardPlacement* keys = KeyboardPlacement::Instance(GetWorld()).Get();
        if (!keys) return false;
        rt::GameObject* deck = keys->DeckObject(t.deck);
        if (keys->Lifted() == t.deck) {
            // Held over the board: reachable while no panel covers the board (a panel opens
            // outside the game's own panel, which holds the board).
            rt::GameObject* board = keys->BoardObject();
            rt::GameObject* area = board ? board->Parent() : nullptr;
            if (!area) return false;
            rt::GameObject* hit = world.Pointer().HitTest(Centre(board));
            return !hit || hit == area || hit->IsDescendantOf(area);
        }
        if (!deck || deck->ChildCount() == 0 || !deck->ActiveInHierarchy()) return false;
        rt::GameObject* hit = world.Pointer().HitTest(Centre(deck));
        return hit && (hit == deck || hit->IsDescendantOf(deck));
    }
    rt::GameObject* o = t.object.Get();
    if (!o || !o->ActiveInHierarchy()) return false;
    auto* button = o->GetComponent<rt::Button>();
    auto* slider = o->GetComponent<rt::Slider>();
    auto* field = o->GetComponent<rt::TextInput>();
    const bool usable = (button && button->Enabled() && button->interactable) ||
                        (slider && slider->Enabled() && slider->interactable) ||
                        (field && field->Enabled() && field->interactable);
    if (!usable) return false;
    // Only what a finger could tap: nothing under an open panel.
    rt::GameObject* hit = world.Pointer().HitTest(Centre(o));
    return hit && (hit == o || hit->IsDescendantOf(o));
}

std::vector<FocusNavigator::Target> FocusNavigator::Reachable() const {
    std::vector<Target> found;
    if (KeyboardPlacement::Instance(GetWorld()).Get())
        for (int i = 0; i < 3; ++i)
            if (IsReachable({i, {}})) found.push_back({i, {}});
    std::vector<rt::GameObject*> controls;
    GetWorld().ForEachObject([&](rt::GameObject* o) {
        if (o->ActiveInHierarchy() &&
            (o->GetComponent<rt::Button>() || o->GetComponent<rt::Slider>() || o->GetComponent<rt::TextInput>()))
            controls.push_back(o);
    });
    std::vector<Target> others;
    for (rt::GameObject* o : controls)
        if (Target t{-1, o}; IsReachable(t)) others.push_back(t);
    // Reading order: top down, then along the row (from the right in a mirrored layout),
    // rows a little forgiving.
    const bool fromRight = GetWorld().MirroredLayout();
    std::stable_sort(others.begin(), others.end(), [fromRight](const Target& a, const Target& b) {
        const rt::Vec2 pa = Centre(a.object.Get()), pb = Centre(b.object.Get());
        if (std::abs(pa.y - pb.y) > 40) return pa.y > pb.y;
        return fromRight ? pa.x > pb.x : pa.x < pb.x;
    });
    found.insert(found.end(), others.begin(), others.end());
    return found;
}

bool FocusNavigator::HasFocus() const { return focus.deck >= 0 || focus.object.Get(); }

void FocusNavigator::FocusOn(const Target& t) {
    KeyboardPlacement* keys = KeyboardPlacement::Instance(GetWorld()).Get();
    if (keys && focus.deck >= 0 && !(t == focus)) keys->Cancel();
    focus = t;
    DrawOutline();
}

void FocusNavigator::Step(int by) {
    const std::vector<Target> all = Reachable();
    if (all.empty()) return;
    const auto at = std::find(all.begin(), all.end(), focus);
    if (at == all.end()) {
        // With the focus outside the list, Tab starts at the first target and Shift+Tab at the
        // last.
        FocusOn(by > 0 ? all.front() : all.back());
        return;
    }
    const int n = static_cast<int>(all.size());
    const int i = static_cast<int>(at - all.begin());
    // The second modulo keeps the index in range when stepping back: with 4 targets, from 0 by -1
    // gives (-1 + 4) % 4 = 3, and from 3 by 1 gives 0.
    FocusOn(all[static_cast<size_t>(((i + by) % n + n) % n)]);
}

bool FocusNavigator::OnKey(const rt::KeyPress& press) {
    // Escape is the back key's until the keyboard is in use; it never shows the focus.
    if (press.key == rt::Key::Escape && !shown) return false;
    if (press.key == rt::Key::Menu) return press.repeat || PressMenuButton();
    const bool wasShown = shown;
    shown = true;
    Settle();
    using rt::Key;
    const bool toDeck = press.key == Key::Deck1 || press.key == Key::Deck2 || press.key == Key::Deck3;
    if (!wasShown && HasFocus() && !toDeck && press.key != Key::Escape) {
        // The first key shows where the focus is before it does anything.
        DrawOutline();
        return true;
    }
    if (press.key == Key::Deck1 || press.key == Key::Deck2 || press.key == Key::Deck3) {
        const int deck = press.key == Key::Deck1 ? 0 : (press.key == Key::Deck2 ? 1 : 2);
        if (!IsReachable({deck, {}})) return KeyboardPlacement::Instance(GetWorld()).Get() != nullptr;
        FocusOn({deck, {}});
        return true;
    }
    if (press.key == Key::Tab) {
        Step(press.shift ? -1 : 1);
        return true;
    }
    if (!HasFocus()) {
        // The first key shows where the focus is before it does anything.
        if (press.key == Key::Escape) return false;
        Step(1);
        return HasFocus();
    }
    const bool taken = focus.deck >= 0 ? OnDeckKey(press) : OnControlKey(press);
    DrawOutline();
    return taken;
}

bool FocusNavigator::PressMenuButton() {
    rt::Button* top = nullptr;
    GetWorld().ForEachObject([&](rt::GameObject* o) {
        if (o->GetComponent<MenuKeyButton>() && IsReachable({-1, o})) top = o->GetComponent<rt::Button>();
    });
    if (!top) return false;
    KeyboardPlacement* keys = KeyboardPlacement::Instance(GetWorld()).Get();
    if (keys) keys->Cancel();  // a lifted piece goes home before the panel covers it
    shown = true;              // the focus shows in the panel that opens
    top->Click();
    return true;
}

bool FocusNavigator::OnDeckKey(const rt::KeyPress& press) {
    KeyboardPlacement* keys = KeyboardPlacement::Instance(GetWorld()).Get();
    if (!keys) return false;
    using rt::Key;
    const int deck = focus.deck;
    auto aim = [&](int dx, int dy) {
        if (keys->Lifted() != deck) keys->Lift(deck);
        keys->MoveCursor(dx, dy);
        return true;
    };
    switch (press.key) {
        case Key::Left: return aim(-1, 0);
        case Key::Right: return aim(1, 0);
        case Key::Up: return aim(0, -1);
        case Key::Down: return aim(0, 1);
        case Key::Rotate: keys->Rotate(deck); return true;
        case Key::Enter:
        case Key::Space:
            if (press.repeat) return true;
            if (keys->Lifted() != deck && !keys->Lift(deck)) return true;
            keys->Place();
            return true;
        case Key::Escape: return keys->Cancel();
        default: return false;
    }
}

bool FocusNavigator::OnControlKey(const rt::KeyPress& press) {
    rt::GameObject* o = focus.object.Get();
    if (!o) return false;
    using rt::Key;
    auto* slider = o->GetComponent<rt::Slider>();
    switch (press.key) {
        case Key::Left:
        case Key::Right: {
            // The arrows go the way the player sees: a mirrored slider grows to the left, and
            // a mirrored row reads from the right.
            const bool right = press.key == Key::Right;
            if (slider) {
                // A tenth of the range per press. On a 0 to 100 slider at 50, Right gives 60, or
                // 40 when the slider runs from the right.
                const float step = (slider->maxValue - slider->minValue) / 10;
                slider->SetValue(slider->Value() + (right != slider->RunsFromRight() ? step : -step));
            } else {
                Step(right != GetWorld().MirroredLayout() ? 1 : -1);
            }
            return true;
        }
        case Key::Up:
        case Key::Down: Step(press.key == Key::Down ? 1 : -1); return true;
        case Key::Enter:
        case Key::Space:
            if (press.repeat) return true;
            if (auto* button = o->GetComponent<rt::Button>())
                button->Click();
            else if (auto* field = o->GetComponent<rt::TextInput>())
                field->Focus();  // typing goes there now
            return true;
        default: return false;
    }
}

void FocusNavigator::Settle() {
    if (HasFocus() && IsReachable(focus)) return;
    KeyboardPlacement* keys = KeyboardPlacement::Instance(GetWorld()).Get();
    // A piece the arrows put over the board stays there while a panel covers it (the offer of
    // more turns, a message): the focus comes back to it, where it was, when the panel closes.
    const bool heldOver = keys && focus.deck >= 0 && keys->Lifted() == focus.deck;
    if (keys && focus.deck >= 0 && !heldOver) keys->Cancel();
    rt::GameObject* deck = keys && focus.deck >= 0 ? keys->DeckObject(focus.deck) : nullptr;
    const bool covered = focus.object.Get() || heldOver || (deck && deck->ChildCount() > 0);
    // Covered by a panel: remember it for when the panel closes.
    if (covered && (behind.empty() || !(behind.back() == focus))) behind.push_back(focus);
    // Back to what had the focus before, once it can be reached again.
    while (!behind.empty()) {
        const Target t = behind.back();
        if (!t.object.Get() && t.deck < 0) {
            behind.pop_back();
            continue;
        }
        if (!IsReachable(t)) break;
        behind.pop_back();
        focus = t;
        return;
    }
    if (focus.deck >= 0 && !covered) {
        // A deck just played: the next one holding a piece, or stay until the decks refill.
        for (int k = 1; k <= 3; ++k)
            if (const int d = (focus.deck + k) % 3; IsReachable({d, {}})) {
                focus = {d, {}};
                return;
            }
        if (keys) return;
    }
    const std::vector<Target> all = Reachable();
    focus = all.empty() ? Target{} : all.front();
}

void FocusNavigator::LateUpdate() {
    rt::World& world = GetWorld();
    if (world.Pointer().Pressed()) shown = false;  // the finger or the mouse took over
    if (shown) Settle();
    DrawOutline();
}

void FocusNavigator::DrawOutline() {
    KeyboardPlacement* keys = KeyboardPlacement::Instance(GetWorld()).Get();
    if (keys) keys->ShowCursor(shown && focus.deck >= 0);
    rt::GameObject* target = nullptr;
    if (focus.deck >= 0 && keys) {
        rt::GameObject* deck = keys->DeckObject(focus.deck);
        target = deck ? deck->Parent() : nullptr;            // the slot: the deck's children are its cells
        if (keys->Lifted() == focus.deck) target = nullptr;  // the cursor shows it on the board
    } else {
        target = focus.object.Get();
    }
    rt::GameObject* ring = outline.Get();
    if (!shown || !target || !target->ActiveInHierarchy()) {
        if (ring) ring->SetActive(false);
        return;
    }
    rt::GameObject* root = Root(target);
    if (!ring || ring->Parent() != root) {
        if (ring) GetWorld().Destroy(ring);
        ring = GetWorld().CreateObject("KeyboardFocus", root);
        auto* image = ring->AddComponent<rt::Image>(outlineColor, std::string(), 24.0f);
        image->outline = 7;
        image->raycastTarget = false;
        ring->blocksPointer = false;
        outline = ring;
    }
    ring->SetActive(true);
    if (root->Child(root->ChildCount() - 1) != ring) ring->SetAsLastSibling();
    const rt::Affine m = target->WorldMatrix();
    const rt::Vec2 s = target->Size();
    const rt::Vec2 a = m.Apply({-s.x / 2, -s.y / 2}), b = m.Apply({s.x / 2, s.y / 2});
    const rt::Affine r = root->WorldMatrix();
    const float sx = std::max(1e-3f, r.ScaleX()), sy = std::max(1e-3f, r.ScaleY());
    const rt::Vec2 c = Centre(target);
    ring->SetWorldPosition({c.x, c.y, 0});
    ring->SetSize({std::abs(b.x - a.x) / sx + 20, std::abs(b.y - a.y) / sy + 20});
}

}  // namespace veltrane
