#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "runtime/sdl/PixelTarget.h"
#include "runtime/sdl/ShapeCache.h"
#include "tests/runtime_sdl/SdlTestEnv.h"

namespace {

using rt::Color;
using rt::sdl::MaskView;
using rt::sdl::PixelTarget;

uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// Every destination value under every coverage: row y holds a pixel made of y, coverage x.
void PaintRows(SDL_Surface* s) {
    for (int y = 0; y < 256; ++y) {
        const auto v = static_cast<uint32_t>(y);
        const uint32_t d = ((v * 13 + 200) & 255) << 24 | v << 16 | (255 - v) << 8 | ((v * 7) & 255);
        for (int x = 0; x < 256; ++x) Row(s, y)[x] = d;
    }
}

// Text is copied straight into the software renderer's pixels when it sits at its rendered
// size; the result must be the renderer's own copy of the white texture, bit for bit, or a
// label would change its look with the path it took (and the partial redraws would show seams).
TEST(PixelTargetTest, TintedCopiesAreTheRenderersToTheBit) {
    sdltest::UseDummyDrivers();
    std::vector<uint8_t> cover(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) cover[static_cast<size_t>(y) * 256 + x] = static_cast<uint8_t>(x);
    const Color tints[] = {{255, 255, 255, 255}, {40, 36, 34, 255}, {200, 100, 7, 255}, {255, 255, 255, 128},
                           {13, 250, 90, 77},    {0, 0, 0, 1},      {255, 0, 128, 254}, {254, 255, 255, 255}};
    const SDL_Rect clips[] = {{0, 0, 256, 256}, {37, 11, 150, 200}};
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        // The window's surface has no alpha: its top byte is not part of the picture.
        const uint32_t shown = format == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
        SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format);
        ASSERT_TRUE(white && theirs && ours);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) Row(white, y)[x] = static_cast<uint32_t>(x) << 24 | 0xFFFFFFu;
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
        ASSERT_NE(renderer, nullptr);
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, white);
        ASSERT_NE(tex, nullptr);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        PixelTarget target(ours);
        ASSERT_TRUE(target.Ok());
        for (const Color c : tints)
            for (const SDL_Rect& clip : clips) {
                SCOPED_TRACE(testing::Message()
                             << "format " << SDL_GetPixelFormatName(format) << ", tint " << int(c.r) << "," << int(c.g)
                             << "," << int(c.b) << "," << int(c.a) << ", clip x " << clip.x);
                PaintRows(theirs);
                PaintRows(ours);
                SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(tex, c.a);
                SDL_RenderSetClipRect(renderer, &clip);
                const SDL_Rect to{0, 0, 256, 256};
                SDL_RenderCopy(renderer, tex, nullptr, &to);
                SDL_RenderFlush(renderer);
                target.CopyTinted(MaskView{cover.data(), 256, 256, 256}, 0, 0, c, clip);
                int differ = 0;
                for (int y = 0; y < 256; ++y)
                    for (int x = 0; x < 256; ++x)
                        if (((Row(theirs, y)[x] ^ Row(ours, y)[x]) & shown) && differ++ < 3)
                            ADD_FAILURE() << "coverage " << x << " on row " << y << ": the renderer's " << std::hex
                                          << Row(theirs, y)[x] << ", ours " << Row(ours, y)[x];
                EXPECT_EQ(differ, 0);
            }
        SDL_DestroyTexture(tex);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(white);
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(ours);
    }
}

// Masks with spans skip their clear texels and fill their covered runs: the same picture as
// blending every texel, for discs, rings (two covered runs a row) and boxes, whole or in the
// parts the corners take, opaque or not, cut by the clip.
TEST(PixelTargetTest, MasksDrawnByTheirSpansAreTheTexelByTexelPicture) {
    struct Shape {
        int w, h, radius, thickness;
    };
    const Shape shapes[] = {{25, 25, 12, 0}, {41, 41, 20, 5}, {60, 30, 8, 0}, {9, 9, 4, 0}, {33, 33, 16, 16}};
    const Color tints[] = {{200, 40, 90, 255}, {20, 120, 220, 130}, {255, 255, 255, 3}};
    const SDL_Rect clips[] = {{0, 0, 256, 256}, {70, 65, 20, 200}};
    SDL_Surface* spans = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* texels = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(spans && texels);
    for (const Shape& k : shapes) {
        std::vector<uint8_t> cover(static_cast<size_t>(k.w) * k.h);
        rt::sdl::ShapeCache::Paint(k.w, k.h, k.radius, k.thickness, cover.data(), k.w);
        const std::vector<uint16_t> runs = rt::sdl::ShapeCache::Spans(cover.data(), k.w, k.h, k.w);
        const int R = k.radius;
        const SDL_Rect parts[] = {
            {0, 0, k.w, k.h}, {0, 0, R, R}, {R + 1, R + 1, k.w - R - 1, k.h - R - 1}, {3, 2, k.w - 5, 1}};
        for (const Color c : tints)
            for (const SDL_Rect& part : parts)
                for (const SDL_Rect& clip : clips) {
                    SCOPED_TRACE(testing::Message()
                                 << "shape " << k.w << "x" << k.h << " r" << R << " t" << k.thickness << ", part x "
                                 << part.x << " w " << part.w << ", alpha " << int(c.a) << ", clip x " << clip.x);
                    PaintRows(spans);
                    PaintRows(texels);
                    PixelTarget(spans).Mask({cover.data(), k.w, k.h, k.w, runs.data()}, &part, 77, 60, c, clip);
                    PixelTarget(texels).Mask({cover.data(), k.w, k.h, k.w}, &part, 77, 60, c, clip);
                    int differ = 0;
                    for (int y = 0; y < 256; ++y)
                        for (int x = 0; x < 256; ++x) differ += Row(spans, y)[x] != Row(texels, y)[x];
                    EXPECT_EQ(differ, 0);
                }
    }
    SDL_FreeSurface(spans);
    SDL_FreeSurface(texels);
}

}  // namespace
