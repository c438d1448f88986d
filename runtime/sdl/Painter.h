#pragma once
// Batches textured and coloured triangles for SDL_RenderGeometry: consecutive draws with the
// same texture go out as one call. Quads are given in an object's local units and placed by
// an affine map to pixels, so rotation, scale and mirroring all come from that one map.
// Whole-pixel fills and copies go out on their own (after what is batched): the software
// renderer draws those far faster than triangles.
#include <SDL.h>

#include <vector>

#include "runtime/Math.h"

namespace rt::sdl {

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class Painter {
public:
    explicit Painter(SDL_Renderer* r) : renderer(r) {
        vertices.reserve(4096);
        indices.reserve(6144);
    }
    SDL_Renderer* Renderer() const { return renderer; }

    /// A quad covering local x0..x1, y0..y1 (y up); v0 is the texture's top.
    void Quad(SDL_Texture* tex, const Affine& toPixels, float x0, float y0, float x1, float y1, UvRect uv, Color c);
    /// A box of local width w, height h centred on the origin, with corners of radius r (local
    /// units) cut from a corner texture: a disc or ring of odd size whose middle texel row and
    /// column give the straight edges. cornerUv is where the middle texel starts (R / (2R + 1)).
    void NineSlice(SDL_Texture* corner, const Affine& toPixels, float w, float h, float r, float cornerUv,
                   bool fillCentre, Color c);
    /// A rectangle of whole pixels in a colour (opaque colours without blending).
    void Fill(const SDL_Rect& rect, Color c);
    /// Part of a texture (null: all of it) onto a rectangle of whole pixels, tinted.
    void Copy(SDL_Texture* tex, const SDL_Rect* from, const SDL_Rect& to, Color c);
    /// All of a texture onto `to`, turned clockwise by `degrees` about its centre, tinted.
    void CopyRotated(SDL_Texture* tex, const SDL_FRect& to, double degrees, Color c);

    /// Sends what is batched.
    void Flush();
    /// Before writing the target's pixels directly: sends what is batched and has the
    /// renderer carry out what it queued, so the order of drawing holds.
    void BeforeDirect();
    /// Drawing was queued on the renderer outside the painter.
    void Queued() { queued = true; }
    /// Flushes, then clips to rect (null: no clipping).
    void SetClip(const SDL_Rect* rect);
    /// The clip last set; with none, a rectangle larger than any target.
    const SDL_Rect& Clip() const { return clip; }

    /// Draw calls sent since the last ResetStats (diagnostics and benchmarks).
    int DrawCalls() const { return drawCalls; }
    void ResetStats() { drawCalls = 0; }

private:
    void Use(SDL_Texture* tex);
    int Vertex(const Affine& m, float x, float y, float u, float v, SDL_Color c);

    SDL_Renderer* renderer;
    SDL_Texture* current = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int drawCalls = 0;
    bool queued = false;  // renderer work since the last BeforeDirect
    static constexpr SDL_Rect kNoClip{0, 0, 1 << 20, 1 << 20};
    SDL_Rect clip = kNoClip;
};

}  // namespace rt::sdl
