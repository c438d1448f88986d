#pragma once
// Opens the window where the player left it and remembers where it is when the game closes:
// the placement file (rt::WindowPlacement) read, checked against today's displays and applied,
// then the last normal size and place followed through the window events and written back.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/WindowPlacement.h"

struct SDL_Window;
union SDL_Event;

namespace rt::sdl {

class WindowMemory {
public:
    /// `file`: the placement file; empty remembers nothing (the window opens centred).
    explicit WindowMemory(std::string file);

    struct Opening {
        int width = 0, height = 0;
        std::optional<WindowPlacement::Position> position;  ///< none: centred
        bool maximized = false;
        WindowPlacement::Size minimum;
    };
    /// Where and how large to open. `requested` is the command line's size when `sizeGiven`,
    /// else the base size scaled for the display's dpi; a stored size wins over the base.
    /// Needs the video subsystem started.
    Opening Plan(WindowPlacement::Size requested, bool sizeGiven);
    /// Applies the position and the minimum size to the new window.
    void Apply(SDL_Window* window, const Opening& opening);
    /// Follows moves and resizes of the window while it is neither maximised nor full screen.
    void Track(SDL_Window* window, const SDL_Event& event);
    /// Writes the placement file (nothing when there is none to write to).
    void Save(SDL_Window* window);

private:
    void TakeNormal(SDL_Window* window);
    /// A window manager may place the new window by its frame before SDL knows the frame's
    /// size, which shifts it by a title bar each run: the first moves are checked against the
    /// stored place and the window put back there, for a moment only, never against the player.
    void Settle(SDL_Window* window);

    std::optional<WindowPlacement::Position> settling;
    uint64_t settleUntil = 0;  // SDL ticks
    int settleTries = 0;

    std::string file;
    WindowPlacement last;
};

}  // namespace rt::sdl
