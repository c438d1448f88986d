/*
 * Turns a saved window size and position into one that suits the displays now connected. Parse
 * reads the JSON text and ToJson writes the same keys back, while FitTo checks the result against
 * the usable display areas. MinimumWindowSize and DefaultWindowSize work out sizes for a given
 * display. These are plain calculations that keep no state between calls.
 */
#include "runtime/WindowPlacement.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "runtime/JsonLimits.h"

namespace rt {
namespace {

constexpr int kMaxSide = 10000;
constexpr int kMaxCoordinate = 100000;
constexpr WindowPlacement::Size kReadableMinimum{360, 640};

// Nothing when the key is absent, not an integer (800.0 counts as a float) or out of range. The
// value is read wider than int so that 3000000000 fails the range check instead of wrapping.
std::optional<int> IntIn(const nlohmann::json& j, const char* key, int lo, int hi) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<long long>();
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

// Length shared by two spans, 0 when they are apart: 0..800 and 600..1600 share 200.
int Overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

}  // namespace

// Never fails as a whole: bad parts are left at their defaults and named in `problems`. Width and
// height count as a pair, as do x and y, so one bad half discards both; a pair that is wholly
// absent is no problem.
WindowPlacement WindowPlacement::Parse(std::string_view text, std::vector<std::string>& problems) {
    WindowPlacement p;
    std::string why;
    const auto parsed = ParseJson<nlohmann::json>(text, {kMaxFileBytes, 4}, why);
    if (!parsed || !parsed->is_object()) {
        problems.push_back(parsed ? "not a JSON object" : "not a JSON object (" + why + ")");
        return p;
    }
    const nlohmann::json& j = *parsed;
    const auto w = IntIn(j, "width", 100, kMaxSide), h = IntIn(j, "height", 100, kMaxSide);
    if (w && h)
        p.size = Size{*w, *h};
    else if (j.contains("width") || j.contains("height"))
        problems.push_back("bad size");
    const auto x = IntIn(j, "x", -kMaxCoordinate, kMaxCoordinate), y = IntIn(j, "y", -kMaxCoordinate, kMaxCoordinate);
    if (x && y)
        p.position = Position{*x, *y};
    else if (j.contains("x") || j.contains("y"))
        problems.push_back("bad position");
    if (const auto it = j.find("maximized"); it != j.end()) {
        if (it->is_boolean())
            p.maximized = it->get<bool>();
        else
            problems.push_back("bad maximized flag");
    }
    return p;
}

std::string WindowPlacement::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (size) {
        j["width"] = size->width;
        j["height"] = size->height;
    }
    if (position) {
        j["x"] = position->x;
        j["y"] = position->y;
    }
    j["maximized"] = maximized;
    return j.dump();
}

// Keeps the position only if enough of the window shows on some display, then limits the size to
// that display. With no display known, nothing is changed.
WindowPlacement WindowPlacement::FitTo(const std::vector<ScreenRect>& usable, Size minimum) const {
    WindowPlacement out = *this;
    if (usable.empty()) return out;
    // Stands in for a missing size in the overlap test only; the result's size stays unset.
    const Size s = size.value_or(minimum);
    const ScreenRect* home = &usable.front();
    if (position) {
        const ScreenRect* best = nullptr;
        long long bestArea = 0;
        for (const ScreenRect& d : usable) {
            const int ox = Overlap(position->x, position->x + s.width, d.x, d.x + d.w);
            const int oy = Overlap(position->y, position->y + s.height, d.y, d.y + d.h);
            // Enough must show in both directions to take hold of the window. One smaller than the
            // margin must show in full.
            const bool grabbable =
                ox >= std::min(kWindowVisibleMargin, s.width) && oy >= std::min(kWindowVisibleMargin, s.height);
            // The display showing the largest part wins; on a tie the earlier one stays.
            if (grabbable && static_cast<long long>(ox) * oy > bestArea) {
                best = &d;
                bestArea = static_cast<long long>(ox) * oy;
            }
        }
        if (best)
            home = best;
        else
            out.position.reset();
    }
    if (out.size) {
        // The lower bound is capped by the display, since std::clamp needs low <= high: a minimum
        // of 360 on a display 300 wide gives 300 for both.
        out.size->width = std::clamp(out.size->width, std::min(minimum.width, home->w), std::max(home->w, 1));
        out.size->height = std::clamp(out.size->height, std::min(minimum.height, home->h), std::max(home->h, 1));
    }
    return out;
}

// Judged by the first display alone. With 1366x600 usable, the height limits: 600 * 0.9 / 640 =
// 0.84375, so 360x640 becomes 303x540.
WindowPlacement::Size MinimumWindowSize(const std::vector<ScreenRect>& usable) {
    WindowPlacement::Size m = kReadableMinimum;
    if (usable.empty()) return m;
    const ScreenRect& d = usable.front();
    // A display too small for the readable minimum: as much of it as leaves room for a frame.
    const float shrink = std::min({1.0f, d.w * 0.9f / m.width, d.h * 0.9f / m.height});
    if (shrink < 1)
        m = {std::max(100, static_cast<int>(m.width * shrink)), std::max(100, static_cast<int>(m.height * shrink))};
    return m;
}

WindowPlacement::Size DefaultWindowSize(WindowPlacement::Size base, float dpi, const ScreenRect& usable) {
    // Desktops at 1.5x or 2x report 144 or 192 dpi; round to quarter steps so a display that
    // reports 97 dpi does not get an odd size.
    float scale = dpi > 0 ? std::round(dpi / 96.0f * 4) / 4 : 1.0f;
    // Below 96 dpi the base size is kept, not shrunk: 72 dpi gives 0.75, raised to 1.
    scale = std::clamp(scale, 1.0f, 4.0f);
    float w = base.width * scale, h = base.height * scale;
    if (usable.w > 0 && usable.h > 0) {
        // One factor for both sides keeps the shape. A 400x800 base at 192 dpi becomes 800x1600;
        // on a usable 1920x1000 the factor is 950 / 1600, giving 475x950.
        const float fit = std::min({1.0f, usable.w * 0.95f / w, usable.h * 0.95f / h});
        w *= fit;
        h *= fit;
    }
    return {std::max(100, static_cast<int>(std::lround(w))), std::max(100, static_cast<int>(std::lround(h)))};
}

}  // namespace rt
