#pragma once
// What changed on the picture since the last frame, as a few pixel rectangles. Each object that
// draws something is an item: its look, its placement in pixels, and the object drawn before
// it (so a change of drawing order damages too); an item that appeared, went, moved or changed
// damages its old and its new bounds. The renderer then redraws only those rectangles, on a
// target that keeps its pixels between frames (the software renderer's window surface).
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/Math.h"

namespace rt {
class GameObject;
class SceneWalk;
}  // namespace rt

namespace rt::sdl {

class DamageTracker {
public:
    /// At most this many rectangles; more are merged into their bounding box.
    static constexpr size_t kMaxRects = 6;

    /// Compares the scene of this frame's walk, as it would be drawn with `toPixels`, to the
    /// last call; `whole` is the drawable surface. Returns the rectangles to redraw (empty:
    /// nothing changed). `caret` stands for what changes with time alone (a blinking caret).
    const std::vector<SDL_Rect>& Update(const SceneWalk& walk, const Affine& toPixels, const SDL_Rect& whole,
                                        uint64_t caret);
    /// The next Update damages everything (first frame, a resized window, a reset device).
    void Invalidate() { valid = false; }
    /// Share of the surface the last Update asked to redraw (0..1).
    float LastShare() const { return share; }

private:
    struct Item {
        const GameObject* object;
        uint64_t hash;
        SDL_Rect bounds;
    };
    void Add(SDL_Rect r);
    /// The last frame's item of `object`, its place found by the index (built when first
    /// needed in a frame: the items mostly keep their places); -1 none.
    long PreviousOf(const GameObject* object);

    // In drawing order; an item is looked for at its own place in the last frame first.
    std::vector<Item> previous, current;
    std::vector<bool> matched;  // of previous
    std::unordered_map<const GameObject*, size_t> previousIndex;
    bool indexed = false;
    std::vector<SDL_Rect> rects;
    SDL_Rect surface{};
    bool valid = false;
    float share = 0;
};

}  // namespace rt::sdl
