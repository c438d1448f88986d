#include "runtime/sdl/SdlGame.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "runtime/Audio.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/Pointer.h"
#include "runtime/VideoPlayer.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"
#include "runtime/sdl/AssetPaths.h"
#include "runtime/sdl/DesktopShareSheet.h"
#include "runtime/sdl/FontLibrary.h"
#include "runtime/sdl/SceneRenderer.h"
#include "runtime/sdl/SdlAudioDevice.h"
#include "runtime/sdl/SdlInput.h"
#include "runtime/sdl/SdlPlatform.h"
#include "runtime/sdl/SurfaceLayout.h"
#include "runtime/sdl/WindowIcon.h"
#include "runtime/sdl/WindowMemory.h"

namespace rt::sdl {

std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    int w = 0, h = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == x) continue;
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        int& v = i < x ? w : h;
        v = v * 10 + (text[i] - '0');
        if (v > 100000) return std::nullopt;
    }
    if (w < 100 || h < 100 || w > 10000 || h > 10000) return std::nullopt;
    return std::make_pair(w, h);
}

std::string PreferredLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string lang;
        if (locales[0].language) {
            lang = locales[0].language;
            if (locales[0].country) lang += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
        if (!lang.empty()) return lang;
    }
    return DeviceInfo::LanguageFromEnvironment();
}

namespace {

bool SoftwareForced(const SdlOptions& opts) {
    if (opts.softwareRender) return true;
    const char* env = std::getenv("VELTRANE_SOFTWARE_RENDER");
    return env && env[0] && std::string(env) != "0";
}

SDL_Renderer* CreateRenderer(SDL_Window* window, bool software, bool& vsync) {
    SDL_Renderer* r = nullptr;
    vsync = false;
    if (!software) {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        vsync = r != nullptr;
        if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (r) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(r, &info);
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
        Log::Info(std::string("renderer: ") + info.name + (vsync ? " with vsync" : ""));
    }
    return r;
}

double FramePeriod(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

// Keeps the window's drawable size, point-to-pixel ratio and layout current.
struct Viewport {
    SurfaceLayout layout;
    Vec2 pixelsPerPoint{1, 1};
    void Update(SDL_Window* window, SDL_Renderer* renderer, const World& world) {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        SDL_GetWindowSize(window, &ww, &wh);
        pixelsPerPoint = {ww > 0 ? static_cast<float>(pw) / ww : 1.0f, wh > 0 ? static_cast<float>(ph) / wh : 1.0f};
        layout = SurfaceLayout::Compute(pw, ph, SurfaceLayout::FindScaler(world));
    }
};

}  // namespace

int RunGame(World& world, const SdlOptions& opts) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    WindowMemory placement(opts.windowPlacementFile);
    const WindowMemory::Opening opening = placement.Plan(
        {std::clamp(opts.windowWidth, 100, 10000), std::clamp(opts.windowHeight, 100, 10000)}, opts.windowSizeGiven);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else if (opening.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    const int x = opening.position ? opening.position->x : SDL_WINDOWPOS_CENTERED;
    const int y = opening.position ? opening.position->y : SDL_WINDOWPOS_CENTERED;
    SDL_Window* window = SDL_CreateWindow(opts.title.c_str(), x, y, opening.width, opening.height, flags);
    if (!window) {
        Log::Error(std::string("window could not be opened: ") + SDL_GetError());
        IMG_Quit();
        SDL_Quit();
        return 1;
    }
    placement.Apply(window, opening);
    if (!opts.iconSprite.empty()) SetWindowIcon(window, opts.iconSprite);
    bool vsync = false;
    SDL_Renderer* renderer = CreateRenderer(window, SoftwareForced(opts), vsync);
    if (!renderer) {
        Log::Error(std::string("renderer could not start: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        IMG_Quit();
        SDL_Quit();
        return 1;
    }
    int result = 0;
    {
        auto fonts = std::make_unique<FontLibrary>();
        const std::string fontDir = opts.fontDir.empty() ? AssetPaths::Folder("fonts") : opts.fontDir;
        if (fontDir.empty()) Log::Error("font folder not found: texts will not show");
        else fonts->Load(fontDir);
        SceneRenderer scene(renderer, *fonts);
        const SceneRenderer::Colors colors{opts.barColor, opts.backgroundColor};

        const std::string audioDir = opts.audioDir.empty() ? AssetPaths::Folder("audio") : opts.audioDir;
        std::shared_ptr<IAudioDevice> audio = CreateAudioDevice(audioDir);
        world.SetAudio(audio);
        auto platform = std::make_shared<SdlPlatform>(window, renderer);
        platform->SetAudio(audio);
        world.SetPlatform(platform);
        world.SetShareSheet(
            std::make_shared<DesktopShareSheet>(world.HasDataFolder() ? world.Data().Path() : std::string()));

        Viewport view;
        view.Update(window, renderer, world);
        world.Device().language = PreferredLanguage();
        world.Device().screenWidth = view.layout.PixelWidth();
        world.Device().screenHeight = view.layout.PixelHeight();

        SdlInput input(world);
        input.onBack = opts.onBack;
        input.onToggleFullscreen = [window] {
            const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        };
        SDL_StopTextInput();  // SDL starts with it on; only a focused text field turns it on

        if (opts.onStart) opts.onStart(world);

        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        bool running = true;
        while (running && !world.QuitRequested()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) scene.ResetTextures();
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    view.Update(window, renderer, world);
                placement.Track(window, e);
                input.Handle(e, view.layout, view.pixelsPerPoint);
            }
            if (!running) break;

            const Uint64 now = SDL_GetPerformanceCounter();
            const float dt = static_cast<float>(std::clamp((now - last) / frequency, 0.0, 0.1));
            last = now;
            world.Step(dt);
            if (opts.onFrame) opts.onFrame(world);

            view.Update(window, renderer, world);
            world.Device().screenWidth = view.layout.PixelWidth();
            world.Device().screenHeight = view.layout.PixelHeight();
            input.SyncTextInput(view.layout, view.pixelsPerPoint);

            const bool hidden = (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
            if (hidden && !platform->HasPendingCaptures()) {
                SDL_Delay(16);  // nothing to show; vsync may not pace a hidden window
                continue;
            }
            scene.Draw(world, view.layout, colors);
            platform->WritePendingCaptures();
            SDL_RenderPresent(renderer);
            // Pace to the display's rate: the software renderer, and vsync on some servers (a
            // virtual X display, say), return at once and would spin a core.
            const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
            const double period = FramePeriod(window);
            if (spent < period * 0.9) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
        }

        placement.Save(window);
        world.Pointer().Cancel();
        world.Prefs().Flush();
        // Videos hold the mixer and decoder threads: let them go while both still exist.
        world.ForEachObject([](GameObject* o) {
            for (const auto& c : o->Components())
                if (auto* video = dynamic_cast<VideoPlayer*>(c.get())) video->Release();
        });
        // The world outlives this backend: leave it services that need no window or mixer.
        platform->Detach();
        world.SetAudio(std::make_shared<SilentAudioDevice>());
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return result;
}

}  // namespace rt::sdl
