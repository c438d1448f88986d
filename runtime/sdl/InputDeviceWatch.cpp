#include "runtime/sdl/InputDeviceWatch.h"

#include <poll.h>
#include <unistd.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>

#include <cstdint>

namespace rt::sdl {

bool InputDeviceWatch::Start(const char* folder) {
    if (Running()) return true;
    notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify < 0) return false;
    stop = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    const Uint32 type = SDL_RegisterEvents(1);
    if (stop < 0 || type == static_cast<Uint32>(-1) ||
        ::inotify_add_watch(notify, folder, IN_CREATE | IN_DELETE | IN_ATTRIB) < 0) {
        if (stop >= 0) ::close(stop);
        ::close(notify);
        notify = stop = -1;
        return false;
    }
    eventType = type;
    thread = std::thread([this] { Run(); });
    return true;
}

void InputDeviceWatch::Run() {
    for (;;) {
        pollfd fds[2] = {{notify, POLLIN, 0}, {stop, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        alignas(inotify_event) char buffer[4096];
        bool changed = false;
        while (::read(notify, buffer, sizeof buffer) > 0) changed = true;
        if (!changed) continue;
        SDL_Event e{};
        e.type = eventType;
        SDL_PushEvent(&e);
    }
}

InputDeviceWatch::~InputDeviceWatch() {
    if (thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stop, &one, sizeof one);
        thread.join();
    }
    if (stop >= 0) ::close(stop);
    if (notify >= 0) ::close(notify);
}

}  // namespace rt::sdl
