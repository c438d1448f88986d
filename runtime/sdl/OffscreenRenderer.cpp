#include "runtime/sdl/OffscreenRenderer.h"

#include <SDL_image.h>

#include <algorithm>

#include "runtime/Log.h"
#include "runtime/World.h"
#include "runtime/sdl/AssetPaths.h"

namespace rt::sdl {

OffscreenRenderer::OffscreenRenderer(int w, int h, const std::string& fontDir)
    : width(std::clamp(w, 1, 16384)), height(std::clamp(h, 1, 16384)) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) Log::Error(std::string("off-screen renderer could not start: ") + SDL_GetError());
    fonts = std::make_unique<FontLibrary>();
    const std::string dir = fontDir.empty() ? AssetPaths::Folder("fonts") : fontDir;
    if (dir.empty()) Log::Error("font folder not found");
    else fonts->Load(dir);
    if (renderer) {
        scene = std::make_unique<SceneRenderer>(renderer, *fonts);
        scene->SetTarget(surface);
    }
}

OffscreenRenderer::~OffscreenRenderer() {
    scene.reset();
    fonts.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

void OffscreenRenderer::Render(const World& world) {
    if (!scene) return;
    layout = SurfaceLayout::Compute(width, height, SurfaceLayout::FindScaler(world));
    scene->Draw(world, layout, colors);
    SDL_RenderFlush(renderer);
}

bool OffscreenRenderer::SavePng(const std::string& path) const {
    if (!surface) return false;
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        Log::Error("could not write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

Color OffscreenRenderer::Pixel(int x, int y) const {
    if (!surface || x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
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
    bool ok = s && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (ok) {
        // The frame is opaque; what was read back may carry no alpha.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        ok = IMG_SavePNG(s, path.c_str()) == 0;
    }
    if (!ok) Log::Error("could not capture the screen to " + path + ": " + SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace rt::sdl
