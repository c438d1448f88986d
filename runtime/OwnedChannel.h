#pragma once
// A channel only its owner raises. The owner keeps the `OwnedChannel` private and hands out
// its `Face()`, through which others subscribe and nothing else, so a change is announced by
// the one that made it and by no one else.
#include <functional>
#include <utility>

#include "runtime/EventChannel.h"
#include "runtime/Ref.h"

namespace rt {

template <class... Args>
class OwnedChannel;

/// The subscribe-only side of an owned channel.
template <class... Args>
class ChannelFace {
public:
    ChannelFace(const ChannelFace&) = delete;
    ChannelFace& operator=(const ChannelFace&) = delete;

    /// Calls fn at each raise until the returned handle dies.
    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> fn) { return channel.Subscribe(std::move(fn)); }
    /// The same for a component or object: fn runs only while `follower` is alive, so a follower
    /// destroyed before its handle goes is never called.
    template <class T>
    [[nodiscard]] Subscription Follow(T* follower, std::function<void(Args...)> fn) {
        return channel.Subscribe([self = Ref<T>(follower), fn = std::move(fn)](Args... args) {
            if (self.Get()) fn(args...);
        });
    }
    size_t ListenerCount() const { return channel.ListenerCount(); }

private:
    friend class OwnedChannel<Args...>;
    explicit ChannelFace(EventChannel<Args...>& c) : channel(c) {}
    EventChannel<Args...>& channel;
};

template <class... Args>
class OwnedChannel {
public:
    OwnedChannel() = default;
    OwnedChannel(const OwnedChannel&) = delete;
    OwnedChannel& operator=(const OwnedChannel&) = delete;

    ChannelFace<Args...>& Face() { return face; }
    void Raise(Args... args) { channel.Invoke(args...); }

private:
    EventChannel<Args...> channel;
    ChannelFace<Args...> face{channel};
};

}  // namespace rt
