/*
 * Keeps an ordered list of callbacks and offers a press to a copy of it from the back, while
 * handles erase entries by id.
 */
#include "runtime/KeyInput.h"

#include <algorithm>

#include "runtime/World.h"

namespace rt {

KeyInput& KeyInput::Of(World& world) { return world.Local<KeyInput>(); }

Subscription KeyInput::Listen(Listener fn) {
    const uint64_t id = ++state->nextId;
    state->listeners.push_back({id, std::move(fn)});
    std::weak_ptr<State> weak = state;
    return Subscription([weak, id] {
        if (auto s = weak.lock()) std::erase_if(s->listeners, [id](const Entry& e) { return e.id == id; });
    });
}

bool KeyInput::Press(const KeyPress& press) {
    // Counted even when no listener takes the press.
    ++serial;
    // A listener may subscribe or unsubscribe others: ask a snapshot, newest first.
    const auto keep = state;
    const std::vector<Entry> asked = keep->listeners;
    for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
        const uint64_t id = it->id;
        // A listener removed earlier in this same press is still in the copy, so its id must be
        // found in the current list.
        const bool live =
            std::any_of(keep->listeners.begin(), keep->listeners.end(), [id](const Entry& e) { return e.id == id; });
        if (live && it->fn(press)) return true;
    }
    return false;
}

}  // namespace rt
