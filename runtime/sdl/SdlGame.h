#pragma once
// The entry point of the real game: opens the window, wires the SDL services into the world
// (audio, platform, device facts), runs the main loop and returns the process exit code.
// No SDL types here, so the app can include it without seeing SDL.
#include <functional>
#include <optional>
#include <string>

#include "runtime/Math.h"

namespace rt {
class World;
}

namespace rt::sdl {

struct SdlOptions {
    /// Window size in screen points (the drawable may be larger on high-DPI displays): the
    /// size asked for when `windowSizeGiven`, else the first size at 96 dpi, scaled for the
    /// display, unless the placement file remembers one.
    int windowWidth = 540, windowHeight = 960;
    bool windowSizeGiven = false;
    /// File the window's size and place are kept in between runs; empty: not remembered.
    std::string windowPlacementFile;
    bool fullscreen = false;
    /// Music and sounds pause while the window is away from the focus.
    bool pauseSoundUnfocused = true;
    /// Software rendering even where hardware rendering exists (also VELTRANE_SOFTWARE_RENDER=1).
    bool softwareRender = false;
    /// The GPU renderer even where no graphics device is found (OpenGL then runs in software;
    /// also VELTRANE_GPU_RENDER=1).
    /// Off, a machine without one gets SDL's software renderer, which serves it better.
    bool gpuRender = false;
    /// Empty: found through AssetPaths ("<exe dir>/assets/fonts", then the build's asset folder).
    std::string fontDir;
    /// Folder of <clip name>.wav / .ogg files; empty: "<assets>/audio" when it exists.
    std::string audioDir;
    std::string title = "Veltrane";
    /// Registered SVG sprite shown as the window's icon; empty: the desktop's default.
    std::string iconSprite;
    /// Colour of the bars around the interface surface when the window's shape differs from it.
    Color barColor{24, 22, 28, 255};
    /// Colour the interface surface is cleared to before the scene is drawn.
    Color backgroundColor{250, 243, 228, 255};

    /// Called once the backend is wired into the world (audio, platform, device facts) and
    /// before the first frame: the place to build or load the first screen.
    std::function<void(World&)> onStart;
    /// Escape (when no text field has the focus): the app closes its top panel or goes back.
    std::function<void()> onBack;
    /// Called after each frame step, before drawing (diagnostics, scripted runs).
    std::function<void(World&)> onFrame;
};

/// Runs the game until the window is closed or the world requests quitting; flushes the
/// preferences on the way out. Returns 0, or 1 when SDL could not start.
int RunGame(World& world, const SdlOptions& opts);

/// The player's language from the desktop (e.g. "pt_BR"), else from the environment.
std::string PreferredLanguage();

/// Parses "WxH" (e.g. "540x960"); none for anything else or sizes outside 100..10000.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text);

}  // namespace rt::sdl
