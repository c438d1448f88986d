#pragma once
// Typed publish/subscribe channel. Listeners run at once, in order of subscription.
// Subscribing or unsubscribing during a raise is safe: a listener removed during a raise
// is not called any more, one added during a raise is first called by the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

/// Unsubscribes when it dies (or on Reset), so a destroyed component is never called back.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> cancel) : cancelFn(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancelFn(std::move(o.cancelFn)) { o.cancelFn = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            cancelFn = std::move(o.cancelFn);
            o.cancelFn = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (cancelFn) {
            auto f = std::move(cancelFn);
            cancelFn = nullptr;
            f();
        }
    }
    bool Active() const { return static_cast<bool>(cancelFn); }

private:
    std::function<void()> cancelFn;
};

template <class... Args>
class EventChannel {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    EventChannel() : state(std::make_shared<State>()) {}

    Id AddListener(Listener fn) {
        const Id id = ++state->nextId;
        state->entries.push_back({id, std::move(fn), true});
        return id;
    }
    void RemoveListener(Id id) {
        for (auto& e : state->entries)
            if (e.id == id) e.live = false;
        Compact(*state);
    }
    /// Subscribes and returns a handle that unsubscribes when it dies; safe if the channel dies first.
    [[nodiscard]] Subscription Subscribe(Listener fn) {
        const Id id = AddListener(std::move(fn));
        std::weak_ptr<State> weak = state;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                for (auto& e : s->entries)
                    if (e.id == id) e.live = false;
                Compact(*s);
            }
        });
    }

    /// The live listeners (an owned channel reports it to its owner).
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& e : state->entries) n += e.live;
        return n;
    }

    void Invoke(Args... args) {
        auto keep = state;  // a listener may destroy the channel's owner
        ++keep->raising;
        const size_t count = keep->entries.size();
        for (size_t i = 0; i < count && i < keep->entries.size(); ++i) {
            if (!keep->entries[i].live) continue;
            auto fn = keep->entries[i].fn;  // the vector may grow during the call
            fn(args...);
        }
        --keep->raising;
        Compact(*keep);
    }

private:
    struct Entry {
        Id id;
        Listener fn;
        bool live;
    };
    struct State {
        std::vector<Entry> entries;
        Id nextId = 0;
        int raising = 0;
    };
    static void Compact(State& s) {
        if (s.raising > 0) return;
        std::erase_if(s.entries, [](const Entry& e) { return !e.live; });
    }
    std::shared_ptr<State> state;
};

}  // namespace rt
