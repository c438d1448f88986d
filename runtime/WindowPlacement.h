#pragma once
// The window's size and place as the player left them, kept in a small JSON file of the data
// folder, and how a stored placement is fitted to the displays there are now. No SDL here: the
// backend reads the displays and applies the result.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct WindowPlacement {
    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    struct Position {
        int x = 0, y = 0;
        bool operator==(const Position&) const = default;
    };
    /// The size of the window when it is neither maximised nor full screen.
    std::optional<Size> size;
    /// Where that window's top left corner was, in desktop coordinates.
    std::optional<Position> position;
    bool maximized = false;

    /// Reads a stored placement. Each damaged value (not a number, out of range, a lone x
    /// without y) is left out and named in `problems`; what remains is still used.
    static WindowPlacement Parse(std::string_view json, std::vector<std::string>& problems);
    /// A placement is a few numbers; a larger file is not one.
    static constexpr size_t kMaxFileBytes = 4096;
    std::string ToJson() const;

    /// The placement to open with on these displays (`usable` are their work areas, the first
    /// the primary): the size shrunk to the display it lands on, never below `minimum`; the
    /// position dropped when too little of the window would be on any display.
    WindowPlacement FitTo(const std::vector<ScreenRect>& usable, Size minimum) const;

    bool operator==(const WindowPlacement&) const = default;
};

/// A window fits on some display when at least this much of it (or all of a smaller window)
/// lies on that display, so the player can still grab it.
inline constexpr int kWindowVisibleMargin = 64;

/// The smallest window in which the portrait interface stays readable, shrunk for displays
/// smaller than that.
WindowPlacement::Size MinimumWindowSize(const std::vector<ScreenRect>& usable);

/// The first window size of a player with no stored placement: `base` (in pixels at 96 dpi)
/// scaled for the display's dpi, then fitted into its work area, keeping the portrait shape.
WindowPlacement::Size DefaultWindowSize(WindowPlacement::Size base, float dpi, const ScreenRect& usable);

}  // namespace rt
