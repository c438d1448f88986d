/*
 * Turns two successive walks over the object tree into a short list of pixel rectangles. Collect
 * goes down from the roots and stores a hash and bounds per drawing object in current; Update
 * compares that map with previous and passes the differences to Add, which clips and merges them.
 * The surface, caret value and last must be set before the walk and the comparison, because
 * Collect and Add read them. The maps are swapped at the end, so each call compares with the one
 * before.
 */
#include "runtime/sdl/DamageTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/World.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/SceneFingerprint.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/TextInput.h"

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

// The multiplication after each xor makes the result depend on byte order as well as on the bytes.
uint64_t Mix(uint64_t h, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

}  // namespace

void DamageTracker::Collect(const GameObject* o, const Affine& parentToPixels) {
    // Returns before the loop over children, so a dead or inactive object takes its whole subtree
    // out of current.
    if (!o->IsAlive() || !o->ActiveInHierarchy()) return;
    const Affine m = parentToPixels * o->LocalMatrix();
    if (const uint64_t look = LookOf(*o)) {
        const Vec2 size = o->Size();
        float halfW = size.x / 2, halfH = size.y / 2;
        // A text is set centred on its box and may be taller than it: allow for several lines.
        bool input = false;
        float shadowDrop = 0;  // a box's shadow reaches below it
        for (const auto& c : o->Components()) {
            if (!c->IsAlive() || !c->Enabled()) continue;
            if (dynamic_cast<const TextInput*>(c.get())) input = true;
            if (const auto* image = dynamic_cast<const Image*>(c.get()); image && image->shadowColor.a)
                shadowDrop = std::max(shadowDrop, image->shadowDrop);
            if (const auto* text = dynamic_cast<const Text*>(c.get())) {
                const float lines = 1.0f + static_cast<float>(std::count(text->text.begin(), text->text.end(), '\n'));
                const float wrapLines = text->fitWidth ? 0.0f : 3.0f;
                // Size 20 with one line break and no fitWidth gives 20 * 0.75 * (2 + 3) = 75
                // pixels each way, in the object's own units.
                halfH = std::max(halfH, text->size * 0.75f * (lines + wrapLines));
            }
        }
        Item item{look, Bounds(m, -halfW, -halfH - shadowDrop, halfW, halfH)};
        item.hash = Mix(item.hash, &m, sizeof m);
        item.hash = Mix(item.hash, &size, sizeof size);
        // If B goes from the order A, B, C, the predecessor of C changes from B to A, and C is
        // damaged too.
        item.hash = Mix(item.hash, &last, sizeof last);
        if (input) item.hash = Mix(item.hash, &caretHash, sizeof caretHash);
        current[o] = item;
        last = o;
    }
    for (size_t i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), m);
}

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

const std::vector<SDL_Rect>& DamageTracker::Update(const World& world, const Affine& toPixels, const SDL_Rect& whole,
                                                   uint64_t caret) {
    const bool sameSurface = std::memcmp(&surface, &whole, sizeof whole) == 0;
    surface = whole;
    caretHash = caret;
    current.clear();
    last = nullptr;
    for (const auto& root : world.Roots()) Collect(root.get(), toPixels);
    rects.clear();
    if (!valid || !sameSurface) {
        rects.push_back(whole);
    } else {
        for (const auto& [obj, item] : current) {
            auto it = previous.find(obj);
            if (it == previous.end()) {
                Add(item.bounds);
            } else if (it->second.hash != item.hash) {
                // The old place must be redrawn as well, or the object's former pixels would stay
                // on the kept picture.
                Add(it->second.bounds);
                Add(item.bounds);
            }
        }
        // Objects that went may no longer exist: their pointers serve as keys here and are not
        // followed.
        for (const auto& [obj, item] : previous)
            if (!current.count(obj)) Add(item.bounds);
    }
    valid = true;
    std::swap(previous, current);
    double area = 0;
    for (const SDL_Rect& r : rects) area += static_cast<double>(r.w) * r.h;
    // The rectangles do not overlap, so no pixel counts twice: 100 x 50 on a 200 x 100 surface
    // gives 0.25.
    share = whole.w > 0 && whole.h > 0 ? static_cast<float>(area / (static_cast<double>(whole.w) * whole.h)) : 0;
    return rects;
}

}  // namespace rt::sdl
