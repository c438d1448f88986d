#pragma once
// Keys for playing and moving around without a pointer. The backend turns its key presses
// into `KeyPress`es and hands them to the world's `KeyInput`; the listeners are asked newest
// first and the first one that takes a press ends its trip. A press nobody takes is left to
// the backend (Escape then goes back). Menu is a gamepad's Start: it opens the settings.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/EventChannel.h"

namespace rt {

class World;

enum class Key { Left, Right, Up, Down, Tab, Enter, Space, Escape, Rotate, Deck1, Deck2, Deck3, Menu };

struct KeyPress {
    Key key = Key::Enter;
    bool shift = false;
    bool repeat = false;
};

class KeyInput {
public:
    using Listener = std::function<bool(const KeyPress&)>;

    /// The world's key input.
    static KeyInput& Of(World& world);

    /// The newest listener is asked first; the handle removes it when it dies.
    [[nodiscard]] Subscription Listen(Listener fn);
    /// True when a listener took the press.
    bool Press(const KeyPress& press);
    /// Counts the presses, so a main loop that draws only on change sees one.
    uint64_t Serial() const { return serial; }

private:
    struct Entry {
        uint64_t id;
        Listener fn;
    };
    struct State {
        std::vector<Entry> listeners;
        uint64_t nextId = 0;
    };
    // Shared with the handles, so a handle that outlives the world is harmless.
    std::shared_ptr<State> state = std::make_shared<State>();
    uint64_t serial = 0;
};

}  // namespace rt
