#pragma once
// Tells the event loop when an input device appears in or leaves /dev/input, so the game can
// sleep for ever while no pad is connected and still notice one being plugged in: a thread
// waits on inotify and posts an SDL event (the only wake). Where inotify or the folder is
// missing, Running() is false and the caller falls back to reading the pads now and then.
#include <SDL.h>

#include <thread>

namespace rt::sdl {

class InputDeviceWatch {
public:
    InputDeviceWatch() = default;
    ~InputDeviceWatch();
    InputDeviceWatch(const InputDeviceWatch&) = delete;
    InputDeviceWatch& operator=(const InputDeviceWatch&) = delete;

    /// Starts watching `folder`; false when it cannot.
    bool Start(const char* folder = "/dev/input");
    bool Running() const { return thread.joinable(); }
    /// The SDL event type it posts (0 before Start).
    Uint32 EventType() const { return eventType; }

private:
    void Run();
    int notify = -1;
    int stop = -1;  // an eventfd: written once to end the thread
    Uint32 eventType = 0;
    std::thread thread;
};

}  // namespace rt::sdl
