#include "runtime/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace rt::sdl {

void Painter::Use(SDL_Texture* tex) {
    // The size is tested before a shape is added, so a batch can pass 60000 vertices by the one
    // shape that follows.
    if (tex != current || vertices.size() > 60000) {
        Flush();
        current = tex;
    }
}

void Painter::Flush() {
    if (!indices.empty()) {
        SDL_RenderGeometry(renderer, current, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        ++drawCalls;
        queued = true;
    }
    // Clearing keeps the vectors' capacity, so later batches seldom allocate. The current texture
    // stays set, and the next shape with it starts a new batch.
    vertices.clear();
    indices.clear();
}

void Painter::BeforeDirect() {
    Flush();
    if (queued) SDL_RenderFlush(renderer);
    queued = false;
}

void Painter::SetClip(const SDL_Rect* rect) {
    Flush();
    SDL_RenderSetClipRect(renderer, rect);
    clip = rect ? *rect : kNoClip;
}

void Painter::Fill(const SDL_Rect& rect, Color c) {
    if (rect.w <= 0 || rect.h <= 0 || c.a == 0) return;
    Flush();
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    // An opaque colour replaces the pixels without blending; the mode is put back right after, as
    // later drawing counts on it.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &rect);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    ++drawCalls;
    queued = true;
}

void Painter::Copy(SDL_Texture* tex, const SDL_Rect* from, const SDL_Rect& to, Color c) {
    if (!tex || to.w <= 0 || to.h <= 0 || c.a == 0) return;
    Flush();
    // SDL keeps the tint on the texture, so it is set for every copy, white included.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopy(renderer, tex, from, &to);
    ++drawCalls;
    queued = true;
}

void Painter::CopyRotated(SDL_Texture* tex, const SDL_FRect& to, double degrees, Color c) {
    if (!tex || to.w <= 0 || to.h <= 0 || c.a == 0) return;
    Flush();
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyExF(renderer, tex, nullptr, &to, degrees, nullptr, SDL_FLIP_NONE);
    ++drawCalls;
    queued = true;
}

// Maps a local point to pixels, adds it and returns its index for the index list.
int Painter::Vertex(const Affine& m, float x, float y, float u, float v, SDL_Color c) {
    const Vec2 p = m.Apply({x, y});
    vertices.push_back(SDL_Vertex{{p.x, p.y}, c, {u, v}});
    return static_cast<int>(vertices.size()) - 1;
}

void Painter::Quad(SDL_Texture* tex, const Affine& m, float x0, float y0, float x1, float y1, UvRect uv, Color c) {
    Use(tex);
    const SDL_Color col{c.r, c.g, c.b, c.a};
    // Local y points up, so the top edge y1 takes v0. The corners go top left, top right, bottom
    // right, bottom left; with 8 vertices already batched they are 8 to 11 and the triangles are
    // 8, 9, 10 and 8, 10, 11.
    const int a = Vertex(m, x0, y1, uv.u0, uv.v0, col);
    const int b = Vertex(m, x1, y1, uv.u1, uv.v0, col);
    const int d = Vertex(m, x1, y0, uv.u1, uv.v1, col);
    const int e = Vertex(m, x0, y0, uv.u0, uv.v1, col);
    indices.insert(indices.end(), {a, b, d, a, d, e});
}

void Painter::NineSlice(SDL_Texture* corner, const Affine& m, float w, float h, float r, float cornerUv,
                        bool fillCentre, Color c) {
    Use(corner);
    // Opposite corners may meet but not overlap: a box of 100 by 40 asked for radius 30 gets 20,
    // which makes it a pill.
    r = std::clamp(r, 0.0f, std::min(w, h) / 2);
    const SDL_Color col{c.r, c.g, c.b, c.a};
    // Grid lines: 4 along x and 4 along y; texture coordinates run 0 -> corner -> centre -> corner -> 1,
    // the middle band sampling the opaque centre texel.
    float xs[4] = {-w / 2, -w / 2 + r, w / 2 - r, w / 2};
    float ys[4] = {h / 2, h / 2 - r, -h / 2 + r, -h / 2};  // top to bottom
    // For a corner radius of 4 texels the texture is 9 wide and the middle texel runs from 4/9 to
    // 5/9; the straight edges stretch that texel.
    const float us[4] = {0, cornerUv, 1 - cornerUv, 1};
    const int base = static_cast<int>(vertices.size());
    if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f) {
        // Unrotated: put the grid on whole pixels, so the nine parts meet without seams
        // (the software renderer draws such parts as separate rectangles).
        for (int i = 0; i < 4; ++i) xs[i] = std::round(m.a * xs[i] + m.tx);
        for (int j = 0; j < 4; ++j) ys[j] = std::round(m.d * ys[j] + m.ty);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) vertices.push_back(SDL_Vertex{{xs[i], ys[j]}, col, {us[i], us[j]}});
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Leaving out the middle cell is what makes a ring from an outline texture.
                if (i == 1 && j == 1 && !fillCentre) continue;
                // The grid is on whole pixels, so less than half a pixel means an empty band. The
                // absolute value is needed because y turns over on the way to pixels, and x does
                // too when mirrored.
                if (std::fabs(xs[i + 1] - xs[i]) < 0.5f || std::fabs(ys[j + 1] - ys[j]) < 0.5f) continue;
                // Vertices lie in rows of four, so a + 1 is to the right, a + 4 below and a + 5
                // across. For j = 1, i = 2 the cell has corners 6, 7, 11 and 10, counted from
                // base.
                const int a = base + j * 4 + i;
                indices.insert(indices.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
            }
        return;
    }
    // A rotated grid is not rounded, as that would bend its edges; each point goes through the
    // full map instead.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) Vertex(m, xs[i], ys[j], us[i], us[j], col);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCentre) continue;
            // Empty bands (a pill's straight part, a circle's middle) would still leave a hairline.
            if (xs[i + 1] - xs[i] <= 1e-4f || ys[j] - ys[j + 1] <= 1e-4f) continue;
            const int a = base + j * 4 + i;
            indices.insert(indices.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
        }
}

}  // namespace rt::sdl
