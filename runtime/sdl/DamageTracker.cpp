#include "runtime/sdl/DamageTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/ui/SceneFingerprint.h"

namespace rt::sdl {
namespace {

// Bits 0 and 1 of i pick the x and y side, so the four corners are transformed and a rotated box
// still gets an upright rectangle. An x range of 10.3 to 20.6 becomes x 8, width 15.
SDL_Rect Bounds(const Affine& m, float lx0, float ly0, float lx1, float ly1) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.Apply({i & 1 ? lx1 : lx0, i & 2 ? ly1 : ly0});
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Two pixels of slack for rounding, soft rims and glyphs that reach past their line.
    const int ix = static_cast<int>(std::floor(x0)) - 2, iy = static_cast<int>(std::floor(y0)) - 2;
    return {ix, iy, static_cast<int>(std::ceil(x1)) + 2 - ix, static_cast<int>(std::ceil(y1)) + 2 - iy};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Folds whole 32-bit words (every value mixed here is made of them) into the hash.
uint64_t Mix(uint64_t h, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i + 4 <= n; i += 4) {
        uint32_t w;
        std::memcpy(&w, b + i, 4);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return h;
}

}  // namespace

void DamageTracker::Add(SDL_Rect r) {
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&r, &surface, &clipped)) return;
    // Merge with every rectangle it touches, until it touches none.
    for (bool merged = true; merged;) {
        merged = false;
        // The grown rectangle may reach ones already passed, so the scan restarts after each
        // merge. The list thus stays free of overlaps; rectangles that share just an edge remain
        // separate.
        for (size_t i = 0; i < rects.size(); ++i) {
            if (SDL_HasIntersection(&rects[i], &clipped)) {
                clipped = Union(clipped, rects[i]);
                rects.erase(rects.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(clipped);
    if (rects.size() > kMaxRects) {
        SDL_Rect all = rects[0];
        for (const SDL_Rect& q : rects) all = Union(all, q);
        rects.assign(1, all);
    }
}

long DamageTracker::PreviousOf(const GameObject* object) {
    if (!indexed) {
        previousIndex.clear();
        for (size_t i = 0; i < previous.size(); ++i) previousIndex.emplace(previous[i].object, i);
        indexed = true;
    }
    const auto it = previousIndex.find(object);
    if (it == previousIndex.end() || matched[it->second]) return -1;
    return static_cast<long>(it->second);
}

const std::vector<SDL_Rect>& DamageTracker::Update(const SceneWalk& walk, const Affine& toPixels, const SDL_Rect& whole,
                                                   uint64_t caret) {
    const bool sameSurface = std::memcmp(&surface, &whole, sizeof whole) == 0;
    surface = whole;
    current.clear();
    const GameObject* last = nullptr;  // drawn before the item at hand
    for (const SceneWalk::Drawn& d : walk.Items()) {
        const Affine m = toPixels * d.toScene;
        const float halfW = d.size.x / 2, halfH = std::max(d.size.y / 2, d.reach.halfHeight);
        Item item{d.object, d.look, Bounds(m, -halfW, -halfH - d.reach.shadowDrop, halfW, halfH)};
        item.hash = Mix(item.hash, &m, sizeof m);
        item.hash = Mix(item.hash, &d.size, sizeof d.size);
        item.hash = Mix(item.hash, &last, sizeof last);
        if (d.reach.caret) item.hash = Mix(item.hash, &caret, sizeof caret);
        current.push_back(item);
        last = d.object;
    }
    rects.clear();
    if (!valid || !sameSurface) {
        rects.push_back(whole);
    } else {
        matched.assign(previous.size(), false);
        indexed = false;
        for (size_t i = 0; i < current.size(); ++i) {
            const Item& item = current[i];
            const long at = i < previous.size() && previous[i].object == item.object && !matched[i]
                                ? static_cast<long>(i)
                                : PreviousOf(item.object);
            if (at < 0) {
                Add(item.bounds);
                continue;
            }
            matched[static_cast<size_t>(at)] = true;
            if (previous[static_cast<size_t>(at)].hash != item.hash) {
                Add(previous[static_cast<size_t>(at)].bounds);
                Add(item.bounds);
            }
        }
        for (size_t i = 0; i < previous.size(); ++i)
            if (!matched[i]) Add(previous[i].bounds);
    }
    valid = true;
    std::swap(previous, current);
    double area = 0;
    for (const SDL_Rect& r : rects) area += static_cast<double>(r.w) * r.h;
    share = whole.w > 0 && whole.h > 0 ? static_cast<float>(area / (static_cast<double>(whole.w) * whole.h)) : 0;
    return rects;
}

}  // namespace rt::sdl
