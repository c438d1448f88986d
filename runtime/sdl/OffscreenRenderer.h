#pragma once
// Draws the world into a software surface of a given size, without a window or a display:
// for benchmarks, screenshot tools and tests. The same renderer as the window's.
#include <SDL.h>

#include <memory>
#include <string>

#include "runtime/Math.h"
#include "runtime/sdl/FontLibrary.h"
#include "runtime/sdl/SceneRenderer.h"
#include "runtime/sdl/SurfaceLayout.h"

namespace rt {
class World;
}

namespace rt::sdl {

class OffscreenRenderer {
public:
    /// fontDir empty: the game's font folder (AssetPaths).
    OffscreenRenderer(int width, int height, const std::string& fontDir = {});
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool Ok() const { return renderer != nullptr; }
    int Width() const { return width; }
    int Height() const { return height; }

    /// Lays the surface out (following the screen's InterfaceScaler) and draws the world.
    void Render(const World& world);
    bool SavePng(const std::string& path) const;
    /// The pixel at (x, y) from the top left, as last rendered.
    Color Pixel(int x, int y) const;
    /// The pixels as last rendered (ARGB8888).
    const SDL_Surface* Surface() const { return surface; }

    const SurfaceLayout& Layout() const { return layout; }
    SceneRenderer& Scene() { return *scene; }
    FontLibrary& Fonts() { return *fonts; }
    SceneRenderer::Colors colors;

private:
    int width, height;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<SceneRenderer> scene;
    SurfaceLayout layout;
};

/// Writes the renderer's current target to a PNG file; false (with a log line) on failure.
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path);

}  // namespace rt::sdl
