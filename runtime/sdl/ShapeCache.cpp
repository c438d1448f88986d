#include "runtime/sdl/ShapeCache.h"

#include <algorithm>
#include <cmath>

namespace rt::sdl {

// Rounds to the nearest step: 8 pixels up to 256, then 32, with a cap of 512. For example 70 gives
// 74 / 8 * 8 = 72, and 300 gives 316 / 32 * 32 = 288. The minimum of 1 keeps a corner from being
// empty.
int ShapeCache::BucketRadius(float px) {
    int r = static_cast<int>(std::lround(px));
    if (r <= 64) return std::max(r, 1);
    if (r <= 256) return (r + 4) / 8 * 8;
    return std::min((r + 16) / 32 * 32, 512);
}

ShapeCache::Corner ShapeCache::Get(float radiusPixels, float thicknessPixels) {
    const int R = BucketRadius(radiusPixels);
    // A positive thickness gets at least one pixel, so a thin outline does not round to 0 and turn
    // into a filled disc.
    const int T = thicknessPixels <= 0 ? 0 : std::clamp(static_cast<int>(std::lround(thicknessPixels)), 1, R);
    // T is at most R and R at most 512, so T stays below 1024 and no two pairs share a key.
    const int key = R * 1024 + T;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const int n = 2 * R + 1;
    const Corner corner{Make(n, n, R, T, 0), R, static_cast<float>(R) / static_cast<float>(n)};
    cache.emplace(key, corner);
    return corner;
}

// Clamps in place, so the caller's values afterwards are the ones to key and paint with. The
// radius is raised to the thickness, then held to half the shorter side: a 10 x 6 box with radius
// 1 and thickness 5 becomes thickness 3, radius 3.
bool ShapeCache::Fits(int& w, int& h, int& radius, int& thickness, int margin) {
    if (w <= 0 || h <= 0 || w + 2 * margin > kMaxBoxSide || h + 2 * margin > kMaxBoxSide) return false;
    thickness = std::clamp(thickness, 0, std::max(std::min(w, h) / 2, 1));
    radius = std::clamp(std::max(radius, thickness), 0, std::max(std::min(w, h) / 2, thickness));
    return true;
}

// Height, radius and thickness have 12 bits each, enough for the largest side of 2048, and the
// margin has 4, so margins must stay below 16 to be told apart.
uint64_t ShapeCache::Key(int w, int h, int radius, int thickness, int margin) {
    return static_cast<uint64_t>(w) << 40 | static_cast<uint64_t>(h) << 28 | static_cast<uint64_t>(radius) << 16 |
           static_cast<uint64_t>(thickness) << 4 | static_cast<uint64_t>(margin & 15);
}

SDL_Texture* ShapeCache::Box(int w, int h, int radius, int thickness, int margin) {
    if (!Fits(w, h, radius, thickness, margin)) return nullptr;
    auto [it, made] = boxes.try_emplace(Key(w, h, radius, thickness, margin));
    // A failed texture is stored as null too, so it is not attempted again while the entry lives.
    if (made) it->second.texture = Make(w, h, radius, thickness, margin);
    it->second.lastUsed = frame;
    return it->second.texture;
}

MaskView ShapeCache::Mask(int w, int h, int radius, int thickness) {
    if (!Fits(w, h, radius, thickness, 0)) return {};
    auto [it, made] = masks.try_emplace(Key(w, h, radius, thickness, 0));
    MaskEntry& e = it->second;
    if (made) {
        e.pixels.resize(static_cast<size_t>(w) * h);
        e.width = w;
        e.height = h;
        Paint(w, h, radius, thickness, e.pixels.data(), w);
        e.spans = Spans(e.pixels.data(), w, h, w);
    }
    e.lastUsed = frame;
    return {e.pixels.data(), e.width, e.height, e.width, e.spans.data()};
}

std::vector<uint16_t> ShapeCache::Spans(const uint8_t* pixels, int w, int h, int pitch) {
    std::vector<uint16_t> spans(static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
        int x0 = 0, x3 = w;
        while (x0 < w && row[x0] == 0) ++x0;
        while (x3 > x0 && row[x3 - 1] == 0) --x3;
        // The longest run of covered texels (a ring's row has two: the other stays texel by texel).
        int x1 = x0, x2 = x0, best = 0;
        for (int x = x0; x < x3;) {
            if (row[x] != 255) {
                ++x;
                continue;
            }
            int end = x;
            while (end < x3 && row[end] == 255) ++end;
            if (end - x > best) best = end - x, x1 = x, x2 = end;
            x = end;
        }
        uint16_t* s = spans.data() + static_cast<size_t>(y) * 4;
        s[0] = static_cast<uint16_t>(x0), s[1] = static_cast<uint16_t>(x1);
        s[2] = static_cast<uint16_t>(x2), s[3] = static_cast<uint16_t>(x3);
    }
    return spans;
}

void ShapeCache::Paint(int w, int h, int R, int T, uint8_t* out, int pitch) {
    // A texel's distance into its corner, measured from the centre of the corner's circle; the
    // edge of a disc of radius R runs through the middle of the texels R away.
    auto into = [](int i, int n, int r) { return static_cast<float>(std::max({0, r - i, i - (n - 1 - r)})); };
    for (int y = 0; y < h; ++y) {
        uint8_t* row = out + static_cast<ptrdiff_t>(y) * pitch;
        const float dy = into(y, h, R);
        for (int x = 0; x < w; ++x) {
            // With R = 2 in a 5-texel square, the corner texel is hypot(2, 2) = 2.83 away and gets
            // 3 - 2.83 = 0.17, or 44 of 255; the middle of the edge is 2 away and gets full
            // coverage.
            const float d = std::hypot(into(x, w, R), dy);
            float a = std::clamp(static_cast<float>(R) + 1 - d, 0.0f, 1.0f);
            // The ring's inner edge: along the straight parts, T whole texels in.
            if (T > 0) a -= std::clamp(static_cast<float>(R - T) + 1 - d, 0.0f, 1.0f);
            row[x] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
    }
}

SDL_Texture* ShapeCache::Make(int w, int h, int R, int T, int margin) {
    const int sw = w + 2 * margin, sh = h + 2 * margin;
    std::vector<uint8_t> cover(static_cast<size_t>(sw) * sh, 0);
    // Painting starts margin rows down and margin texels in, so the zeros around the box stay
    // clear.
    Paint(w, h, R, T, cover.data() + margin * sw + margin, sw);
    // ARGB8888 like the software renderer's target, so copies need no conversion.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < sh; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < sw; ++x)
            row[x] = static_cast<Uint32>(cover[static_cast<size_t>(y) * sw + x]) << 24 | 0xFFFFFFu;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    return tex;
}

void ShapeCache::EndFrame() {
    ++frame;
    constexpr size_t kSoftLimit = 256;
    constexpr uint64_t kKeepFrames = 180;
    if (boxes.size() > kSoftLimit) {
        for (auto it = boxes.begin(); it != boxes.end();) {
            // The size limit only starts the sweep; entries used within the last 180 frames
            // survive it, so the map may stay above 256.
            if (it->second.lastUsed + kKeepFrames < frame) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = boxes.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (masks.size() > kSoftLimit)
        std::erase_if(masks, [&](const auto& m) { return m.second.lastUsed + kKeepFrames < frame; });
}

void ShapeCache::Clear() {
    for (auto& [k, c] : cache)
        if (c.texture) SDL_DestroyTexture(c.texture);
    cache.clear();
    for (auto& [k, b] : boxes)
        if (b.texture) SDL_DestroyTexture(b.texture);
    boxes.clear();
    masks.clear();
}

}  // namespace rt::sdl
