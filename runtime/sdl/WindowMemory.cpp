#include "runtime/sdl/WindowMemory.h"

#include <SDL.h>

#include <vector>

#include "runtime/DataFolder.h"
#include "runtime/Log.h"

namespace rt::sdl {
namespace {

/// The work areas of the displays, the primary first.
std::vector<ScreenRect> UsableBounds() {
    std::vector<ScreenRect> out;
    // SDL reports failure as a negative count, which skips the loop and leaves the list empty;
    // Plan copes with an empty list.
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        // The full bounds are asked for only when the usable ones fail, and a display that gives
        // neither is left out.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

constexpr Uint32 kNotNormal =
    SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;

// How long, and how often, a new window is put back where it belongs.
constexpr uint64_t kSettleMs = 1500;
constexpr int kSettleTries = 3;

}  // namespace

WindowMemory::WindowMemory(std::string path) : file(std::move(path)) {}

WindowMemory::Opening WindowMemory::Plan(WindowPlacement::Size requested, bool sizeGiven) {
    const std::vector<ScreenRect> displays = UsableBounds();
    WindowPlacement stored;
    if (!file.empty()) {
        if (const auto text = DataFolder::ReadFile(file, WindowPlacement::kMaxFileBytes)) {
            std::vector<std::string> problems;
            stored = WindowPlacement::Parse(*text, problems);
            for (const std::string& p : problems) Log::Error("Window placement: " + p + " in " + file + ", ignored");
        }
    }
    Opening o;
    o.minimum = MinimumWindowSize(displays);
    // Replaced before FitTo, so a size from the command line is fitted to the displays too,
    // together with the stored position and maximised flag.
    if (sizeGiven) stored.size = requested;
    const WindowPlacement fitted = stored.FitTo(displays, o.minimum);
    if (stored.position && !fitted.position)
        Log::Info("Window placement: (" + std::to_string(stored.position->x) + ", " +
                  std::to_string(stored.position->y) + ") is off every display, the window opens centred");
    if (fitted.size) {
        o.width = fitted.size->width;
        o.height = fitted.size->height;
    } else {
        // 0 stands for an unknown dpi, also when the query fails.
        float dpi = 0;
        if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) dpi = 0;
        const auto s = DefaultWindowSize(requested, dpi, displays.empty() ? ScreenRect{} : displays.front());
        o.width = s.width;
        o.height = s.height;
    }
    o.position = fitted.position;
    o.maximized = fitted.maximized;
    last = fitted;
    // `fitted.size` may be empty, so the size really chosen is recorded; Save then has one even if
    // the window is never seen in its normal state.
    last.size = WindowPlacement::Size{o.width, o.height};
    return o;
}

void WindowMemory::Apply(SDL_Window* window, const Opening& opening) {
    SDL_SetWindowMinimumSize(window, opening.minimum.width, opening.minimum.height);
    // Placed again once the window exists: SDL then allows for the frame the window manager
    // added, so the window comes back where it was instead of creeping down by a title bar.
    if (opening.position) {
        SDL_SetWindowPosition(window, opening.position->x, opening.position->y);
        settling = opening.position;
        settleUntil = SDL_GetTicks64() + kSettleMs;
        settleTries = 0;
    }
}

void WindowMemory::Settle(SDL_Window* window) {
    if (!settling) return;
    if (SDL_GetTicks64() > settleUntil || settleTries >= kSettleTries || (SDL_GetWindowFlags(window) & kNotNormal)) {
        settling.reset();
        return;
    }
    WindowPlacement::Position p;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    if (p == *settling) return;
    ++settleTries;
    SDL_SetWindowPosition(window, settling->x, settling->y);
}

void WindowMemory::TakeNormal(SDL_Window* window) {
    // The rectangle of a maximised, minimised or full-screen window is not the one to come back
    // to, so the earlier values stay.
    if (SDL_GetWindowFlags(window) & kNotNormal) return;
    WindowPlacement::Size s;
    WindowPlacement::Position p;
    SDL_GetWindowSize(window, &s.width, &s.height);
    SDL_GetWindowPosition(window, &p.x, &p.y);
    last.size = s;
    last.position = p;
}

void WindowMemory::Track(SDL_Window* window, const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window)) return;
    if (e.window.event == SDL_WINDOWEVENT_MOVED) Settle(window);
    if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) TakeNormal(window);
}

void WindowMemory::Save(SDL_Window* window) {
    if (file.empty()) return;
    // Picks up a last change that came without a tracked event. For a window closed while
    // maximised this returns early, and the file gets the old normal rectangle with `maximized`
    // true.
    TakeNormal(window);
    const Uint32 flags = SDL_GetWindowFlags(window);
    // A full-screen game keeps the maximised flag it had; a minimised one was normal before.
    if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)))
        last.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    DataFolder::WriteFileAtomic(file, last.ToJson());
}

}  // namespace rt::sdl
