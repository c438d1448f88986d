/*
 * Sets up a software renderer over a surface it owns, lets SceneRenderer draw the world into it,
 * and reads the pixels back as a PNG or one at a time. Construction can fail in part: without a
 * renderer there is no scene, Render does nothing, and Scene() must not be called, so callers
 * check Ok() first. SaveRendererPng does the same capture for a renderer owned elsewhere, copying
 * its output into a temporary surface. Both ways of saving end in WritePng.
 */
#include "runtime/sdl/OffscreenRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "runtime/Log.h"
#include "runtime/SafeFile.h"
#include "runtime/World.h"
#include "runtime/sdl/AssetPaths.h"

namespace rt::sdl {
namespace {

// Encodes into memory through an SDL stream that appends to a string, then writes the file
// atomically: a PNG is never written through a link planted at its name.
bool WritePng(SDL_Surface* s, const std::string& path) {
    std::string bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream points at this local string, which outlives it: the save call below closes the
    // stream before the function returns.
    rw->hidden.unknown.data1 = &bytes;
    // Size and seek report failure and read gives nothing, because the stream can only be appended
    // to.
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* d, size_t sz, size_t n) -> size_t {
        static_cast<std::string*>(r->hidden.unknown.data1)->append(static_cast<const char*>(d), sz * n);
        // SDL expects the number of objects written, not bytes; returning n reports complete
        // success.
        return n;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    // The last argument has SDL_image close the stream, which runs the close callback and frees
    // the SDL_RWops, so it must not be freed here again.
    if (IMG_SavePNG_RW(s, rw, 1) != 0) {
        Log::Error("could not encode " + path + ": " + IMG_GetError());
        return false;
    }
    std::string error;
    if (!safefile::WriteAtomic(path, bytes, 0644, error)) {
        Log::Error("could not write " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace

// Sizes are held to 1..16384, so a width of 0 becomes 1. Width() and Height() return the size in
// use, not the one asked for.
OffscreenRenderer::OffscreenRenderer(int w, int h, const std::string& fontDir)
    : width(std::clamp(w, 1, 16384)), height(std::clamp(h, 1, 16384)) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) Log::Error(std::string("off-screen renderer could not start: ") + SDL_GetError());
    // The fonts are created even when the renderer failed, so Fonts() can be used either way;
    // missing fonts are logged and do not make Ok() false.
    fonts = std::make_unique<FontLibrary>();
    const std::string dir = fontDir.empty() ? AssetPaths::Folder("fonts") : fontDir;
    if (dir.empty())
        Log::Error("font folder not found");
    else
        fonts->Load(dir);
    if (renderer) {
        scene = std::make_unique<SceneRenderer>(renderer, *fonts);
        scene->SetTarget(surface);
    }
}

OffscreenRenderer::~OffscreenRenderer() {
    // The order matters: the scene uses both the renderer and the fonts, and the renderer draws
    // into the surface, so each goes before what it depends on.
    scene.reset();
    fonts.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

void OffscreenRenderer::Render(const World& world) {
    if (!scene) return;
    // Computed anew for every frame, since the scaler found in the world may have changed.
    layout = SurfaceLayout::Compute(width, height, SurfaceLayout::FindScaler(world));
    scene->Draw(world, layout, colors);
    // SDL queues drawing commands; until they are flushed the surface may still hold older pixels,
    // and Pixel and SavePng read it directly.
    SDL_RenderFlush(renderer);
}

bool OffscreenRenderer::SavePng(const std::string& path) const { return surface && WritePng(surface, path); }

Color OffscreenRenderer::Pixel(int x, int y) const {
    // Outside the surface, or without one, the answer is clear black.
    if (!surface || x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may be more than width * 4.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 v;
    SDL_memcpy(&v, row + x * 4, 4);
    Color c;
    SDL_GetRGBA(v, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Short-circuits when the surface could not be made, so its pixels are not touched; both
    // failures reach the log line below.
    bool ok = s && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (ok) {
        // The frame is opaque; what was read back may carry no alpha.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        ok = WritePng(s, path);
    }
    if (!ok) Log::Error("could not capture the screen to " + path);
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace rt::sdl
