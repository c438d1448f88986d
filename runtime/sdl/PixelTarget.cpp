#include "runtime/sdl/PixelTarget.h"

#include <algorithm>

namespace rt::sdl {
namespace {

// Source-over of a colour of alpha `a` (0..255) on a pixel, two 8-bit channels per 32-bit
// lane pair at once: (red, blue) and (alpha, green). srcRb / srcAg are the colour's channel
// pairs times `a`, with 255 * a in the alpha lane; each lane is divided by 255 with rounding.
inline uint32_t Over(uint32_t d, uint32_t srcRb, uint32_t srcAg, uint32_t inv) {
    uint32_t rb = (d & 0x00FF00FFu) * inv + srcRb + 0x00800080u;
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv + srcAg + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return rb | ag << 8;
}

inline uint32_t Rb(Color c) { return static_cast<uint32_t>(c.r) << 16 | c.b; }
inline uint32_t Ag(Color c) { return 255u << 16 | c.g; }

bool Clip(SDL_Rect& r, const SDL_Rect& clip, const SDL_Surface* s) {
    const SDL_Rect whole{0, 0, s->w, s->h};
    SDL_Rect in;
    if (!SDL_IntersectRect(&clip, &whole, &in) || !SDL_IntersectRect(&r, &in, &r)) return false;
    return true;
}

// The blend loops are built twice, for plain x86-64 and for AVX2 (twice the pixels per step and
// a 32-bit multiply), the loader picking the one the processor runs; the arithmetic is the same.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define VELTRANE_BLEND_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VELTRANE_BLEND_CLONES
#endif

VELTRANE_BLEND_CLONES void BlendRows(uint32_t* row0, ptrdiff_t stride, int w, int h, Color c) {
    const uint32_t srcRb = Rb(c) * c.a, srcAg = Ag(c) * c.a, inv = 255u - c.a;
    for (int y = 0; y < h; ++y) {
        uint32_t* __restrict p = row0 + y * stride;
        for (int x = 0; x < w; ++x) p[x] = Over(p[x], srcRb, srcAg, inv);
    }
}

// Coverage times alpha, over 255, blended: a clear texel leaves the pixel as it is, a
// covered one gives what BlendRows (or, opaque, a fill) gives.
inline void MaskRun(uint32_t* __restrict p, const uint8_t* __restrict cover, int n, uint32_t rb, uint32_t ag,
                    uint32_t alpha) {
    for (int i = 0; i < n; ++i) {
        const uint32_t t = cover[i] * alpha + 128;
        const uint32_t a = (t + (t >> 8)) >> 8;
        p[i] = Over(p[i], rb * a, ag * a, 255u - a);
    }
}

VELTRANE_BLEND_CLONES void MaskRows(uint32_t* row0, ptrdiff_t stride, const uint8_t* cover0, ptrdiff_t coverPitch,
                                    int w, int h, Color c) {
    const uint32_t rb = Rb(c), ag = Ag(c), alpha = c.a;
    // No test for clear texels: the loop stays branch-free.
    for (int j = 0; j < h; ++j) MaskRun(row0 + j * stride, cover0 + j * coverPitch, w, rb, ag, alpha);
}

// The same, row by row from the mask's spans (columns x0 .. x0 + w of the mask): only the
// rim is blended texel by texel, the covered run between is filled or blended whole.
VELTRANE_BLEND_CLONES void MaskSpans(uint32_t* row0, ptrdiff_t stride, const uint8_t* cover0, ptrdiff_t coverPitch,
                                     const uint16_t* spans, int x0, int w, int h, Color c) {
    const uint32_t rb = Rb(c), ag = Ag(c), alpha = c.a;
    const uint32_t srcRb = rb * alpha, srcAg = ag * alpha, inv = 255u - alpha;
    const uint32_t solid = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    for (int j = 0; j < h; ++j) {
        uint32_t* p = row0 + j * stride;
        const uint8_t* cover = cover0 + j * coverPitch;
        // The spans in columns of the part drawn.
        const uint16_t* s = spans + 4 * j;
        const int a = std::clamp(s[0] - x0, 0, w), b = std::clamp(s[1] - x0, 0, w);
        const int e = std::clamp(s[2] - x0, 0, w), f = std::clamp(s[3] - x0, 0, w);
        MaskRun(p + a, cover + a, b - a, rb, ag, alpha);
        if (alpha == 255) {
            std::fill(p + b, p + e, solid);
        } else {
            uint32_t* __restrict q = p;
            for (int i = b; i < e; ++i) q[i] = Over(q[i], srcRb, srcAg, inv);
        }
        MaskRun(p + e, cover + e, f - e, rb, ag, alpha);
    }
}

// x / 255 rounded down, exact for x up to 255 * 255; on two 16-bit lanes at once.
inline uint32_t Div255Lanes(uint32_t x) { return ((x + ((x >> 8) & 0x00FF00FFu) + 0x00010001u) >> 8) & 0x00FF00FFu; }

// The renderer's tinted copy: the coverage times the tint's alpha (over 255, rounded down) is
// the source alpha s, and every channel, alpha included, becomes c * s / 255 + d * (255 - s) / 255.
VELTRANE_BLEND_CLONES void TintRows(uint32_t* row0, ptrdiff_t stride, const uint8_t* cover0, ptrdiff_t coverPitch,
                                    int w, int h, Color c) {
    const uint32_t rb = Rb(c), ag = Ag(c), alpha = c.a;
    for (int j = 0; j < h; ++j) {
        uint32_t* __restrict p = row0 + j * stride;
        const uint8_t* __restrict cover = cover0 + j * coverPitch;
        for (int i = 0; i < w; ++i) {
            const uint32_t t = cover[i] * alpha;
            const uint32_t s = (t + (t >> 8) + 1) >> 8, inv = 255u - s;
            const uint32_t d = p[i];
            const uint32_t outRb = Div255Lanes(rb * s) + Div255Lanes((d & 0x00FF00FFu) * inv);
            const uint32_t outAg = Div255Lanes(ag * s) + Div255Lanes(((d >> 8) & 0x00FF00FFu) * inv);
            p[i] = outRb | outAg << 8;
        }
    }
}

// Untinted (white, opaque), the renderer blends in another way: every channel becomes
// (255 * a >> 8) + (d * (255 - a) >> 8), clear texels keep the pixel and covered ones are white.
VELTRANE_BLEND_CLONES void WhiteRows(uint32_t* row0, ptrdiff_t stride, const uint8_t* cover0, ptrdiff_t coverPitch,
                                     int w, int h) {
    for (int j = 0; j < h; ++j) {
        uint32_t* __restrict p = row0 + j * stride;
        const uint8_t* __restrict cover = cover0 + j * coverPitch;
        for (int i = 0; i < w; ++i) {
            const uint32_t a = cover[i], inv = 255u - a, d = p[i];
            const uint32_t src = (255u * a >> 8) * 0x00010001u;
            const uint32_t rb = (((d & 0x00FF00FFu) * inv >> 8) & 0x00FF00FFu) + src;
            const uint32_t ag = ((((d >> 8) & 0x00FF00FFu) * inv >> 8) & 0x00FF00FFu) + src;
            const uint32_t blended = rb | ag << 8;
            p[i] = a == 0 ? d : a == 255 ? 0xFFFFFFFFu : blended;
        }
    }
}

}  // namespace

PixelTarget::PixelTarget(SDL_Surface* s) {
    if (!s || SDL_MUSTLOCK(s) || !s->pixels) return;
    const Uint32 f = s->format->format;
    if (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888) surface = s;
}

void PixelTarget::Fill(SDL_Rect r, Color c, const SDL_Rect& clip) {
    if (!surface || c.a == 0 || !Clip(r, clip, surface)) return;
    const int x0 = r.x, y0 = r.y, w = r.w, h = r.h;  // locals, so the loops vectorise
    if (c.a == 255) {
        const uint32_t v = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
        for (int y = y0; y < y0 + h; ++y) std::fill_n(Row(y) + x0, w, v);
        return;
    }
    BlendRows(Row(y0) + x0, surface->pitch / 4, w, h, c);
}

void PixelTarget::Mask(const MaskView& m, const SDL_Rect* from, int x, int y, Color c, const SDL_Rect& clip) {
    if (!surface || c.a == 0 || !m.pixels) return;
    SDL_Rect src = from ? *from : SDL_Rect{0, 0, m.width, m.height};
    SDL_Rect r{x, y, src.w, src.h};
    if (!Clip(r, clip, surface)) return;
    src.x += r.x - x;
    src.y += r.y - y;
    const uint8_t* cover = m.pixels + static_cast<ptrdiff_t>(src.y) * m.pitch + src.x;
    if (m.spans)
        MaskSpans(Row(r.y) + r.x, surface->pitch / 4, cover, m.pitch, m.spans + 4 * src.y, src.x, r.w, r.h, c);
    else
        MaskRows(Row(r.y) + r.x, surface->pitch / 4, cover, m.pitch, r.w, r.h, c);
}

void PixelTarget::CopyTinted(const MaskView& m, int x, int y, Color c, const SDL_Rect& clip) {
    if (!surface || c.a == 0 || !m.pixels) return;
    SDL_Rect r{x, y, m.width, m.height};
    if (!Clip(r, clip, surface)) return;
    const uint8_t* cover = m.pixels + static_cast<ptrdiff_t>(r.y - y) * m.pitch + (r.x - x);
    uint32_t* row = Row(r.y) + r.x;
    if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255)
        WhiteRows(row, surface->pitch / 4, cover, m.pitch, r.w, r.h);
    else
        TintRows(row, surface->pitch / 4, cover, m.pitch, r.w, r.h, c);
}

}  // namespace rt::sdl
