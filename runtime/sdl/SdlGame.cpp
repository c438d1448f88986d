#include "runtime/sdl/SdlGame.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "runtime/Audio.h"
#include "runtime/DataFolder.h"
#include "runtime/FrameClock.h"
#include "runtime/Log.h"
#include "runtime/Pointer.h"
#include "runtime/PreferenceStore.h"
#include "runtime/ScreenShape.h"
#include "runtime/VideoPlayer.h"
#include "runtime/World.h"
#include "runtime/sdl/AssetPaths.h"
#include "runtime/sdl/DesktopShareSheet.h"
#include "runtime/sdl/FontLibrary.h"
#include "runtime/sdl/FrameReport.h"
#include "runtime/sdl/GamepadInput.h"
#include "runtime/sdl/SceneRenderer.h"
#include "runtime/sdl/SdlAudioDevice.h"
#include "runtime/sdl/SdlInput.h"
#include "runtime/sdl/SdlPlatform.h"
#include "runtime/sdl/SoundHold.h"
#include "runtime/sdl/SurfaceLayout.h"
#include "runtime/sdl/WindowIcon.h"
#include "runtime/sdl/WindowMemory.h"
#include "runtime/ui/SceneFingerprint.h"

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

bool EnvOn(const char* name) {
    const char* env = std::getenv(name);
    return env && env[0] && std::string(env) != "0";
}

/// Whether the machine has a graphics device a GPU driver could use. Without one, OpenGL is a
/// software rasteriser: some 55 MB more resident memory and slower than SDL's own software
/// renderer, which draws the game's boxes as whole-pixel fills (measured in the README).
bool GpuPresent() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0 ||
            entry.path().filename().string().rfind("card", 0) == 0)
            return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
}

/// Set before the window is made: SDL would otherwise load OpenGL to see whether it could
/// speed up the software renderer's window surface.
void PrepareSoftwareRendering() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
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

/// Waits up to `timeout` ms (-1: for ever) for an event, reading the pads meanwhile at least
/// every PollInterval(): true with the event in `e`.
bool WaitForEvent(SDL_Event& e, int timeout, GamepadInput& pads) {
    if (timeout == 0) return false;
    if (!pads.Started()) return timeout < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, timeout) != 0;
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        int slice = pads.PollInterval();
        if (slice < 0) return timeout < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, timeout) != 0;
        if (timeout >= 0) {
            const int left = timeout - static_cast<int>(SDL_GetTicks() - start);
            if (left <= 0) return false;
            slice = std::min(slice, left);
        }
        if (SDL_WaitEventTimeout(&e, slice)) return true;
        pads.Update();  // what the pads did arrives as events
        if (SDL_PollEvent(&e)) return true;
    }
}

/// Shows the picture. Redrawn in part on a window that keeps its pixels (the software
/// renderer's window surface), only the regions redrawn go to the display: sending the whole
/// window for a dragged piece was most of a drag's cost.
void Present(SDL_Renderer* renderer, SDL_Window* window, const SceneRenderer& scene) {
    const std::vector<SDL_Rect>& regions = scene.LastRegions();
    if (scene.PartialRedraw() && !scene.LastFrame().whole) {
        if (regions.empty()) return;  // nothing changed
        SDL_RenderFlush(renderer);
        if (SDL_UpdateWindowSurfaceRects(window, regions.data(), static_cast<int>(regions.size())) == 0) return;
    }
    SDL_RenderPresent(renderer);
}

// Keeps the window's drawable size, point-to-pixel ratio and layout current.
struct Viewport {
    SurfaceLayout layout;
    Vec2 pixelsPerPoint{1, 1};
    void Update(SDL_Window* window, SDL_Renderer* renderer, World& world) {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        SDL_GetWindowSize(window, &ww, &wh);
        pixelsPerPoint = {ww > 0 ? static_cast<float>(pw) / ww : 1.0f, wh > 0 ? static_cast<float>(ph) / wh : 1.0f};
        // First the shape, so a layout that follows it sets the scaler this layout reads.
        ScreenShape::Of(world).Set(pw, ph);
        layout = SurfaceLayout::Compute(pw, ph, SurfaceLayout::FindScaler(world));
    }
};

}  // namespace

int RunGame(World& world, const SdlOptions& opts) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const bool software = opts.softwareRender || EnvOn("VELTRANE_SOFTWARE_RENDER") ||
                          (!opts.gpuRender && !EnvOn("VELTRANE_GPU_RENDER") && !GpuPresent());
    if (software) PrepareSoftwareRendering();
    GamepadInput::PrepareHints();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    WindowMemory placement(opts.windowPlacementFile);
    const WindowMemory::Opening opening = placement.Plan(
        {std::clamp(opts.windowWidth, 100, 10000), std::clamp(opts.windowHeight, 100, 10000)}, opts.windowSizeGiven);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else if (opening.maximized)
        flags |= SDL_WINDOW_MAXIMIZED;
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
    SDL_Renderer* renderer = CreateRenderer(window, software, vsync);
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
        if (fontDir.empty())
            Log::Error("font folder not found: texts will not show");
        else
            fonts->Load(fontDir);
        SceneRenderer scene(renderer, *fonts);
        SceneWalk walk;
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

        SoundHold sound(*audio, opts.pauseSoundUnfocused);
        SdlInput input(world);
        input.onBack = opts.onBack;
        input.onToggleMute = [&sound] {
            sound.ToggleMute();
            Log::Info(sound.Muted() ? "Sound muted" : "Sound on again");
        };
        input.onToggleFullscreen = [window] {
            const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        };
        SDL_StopTextInput();  // SDL starts with it on; only a focused text field turns it on
        // Pads play the keyboard's keys; those connected now announce themselves as arrivals.
        GamepadInput pads([&input](const KeyPress& press) { input.PadPress(press); });
        pads.Start();

        if (opts.onStart) opts.onStart(world);

        // Frames run while anything moves or may change; otherwise the loop sleeps in the
        // event wait until input, a wake from another thread or the next deadline.
        const Uint32 wakeEvent = SDL_RegisterEvents(1);
        world.SetWakeHook([wakeEvent] {
            SDL_Event wake{};
            wake.type = wakeEvent;
            SDL_PushEvent(&wake);  // thread safe
        });
        rt::Subscription screenGone = world.activeScreenChanged.Subscribe(
            [&scene](const std::string&, const std::string&) { scene.ForgetScreen(); });
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        auto wallNow = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
        FrameClock clock(wallNow());
        FrameReport report(world);
        uint64_t shown = 0;    // fingerprint of the picture on the screen
        bool redraw = true;    // the window needs a picture whatever the scene holds
        int settleFrames = 2;  // frames still to run after the last change of the picture
        bool running = true;
        auto handle = [&](const SDL_Event& e) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
                scene.ResetTextures();
                redraw = true;
            }
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) view.Update(window, renderer, world);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    const bool wasHeld = sound.Held();
                    sound.SetFocused(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                    if (sound.Held() != wasHeld)
                        Log::Info(sound.Held() ? "Sound paused: the window lost the focus" : "Sound goes on");
                }
                redraw = true;
            }
            placement.Track(window, e);
            if (!pads.Handle(e, SDL_GetTicks())) input.Handle(e, view.layout, view.pixelsPerPoint);
            // Anything but a hover (the mouse moving with no button held) may change the game.
            const bool hover = e.type == SDL_MOUSEMOTION && e.motion.state == 0;
            if (!hover) settleFrames = std::max(settleFrames, 2);
        };
        while (running && !world.QuitRequested()) {
            const bool idle = !world.NeedsFrame() && settleFrames == 0 && !redraw && !platform->HasPendingCaptures();
            SDL_Event e;
            bool woken = false;
            if (idle) {
                std::optional<double> due = world.NextDeadline();
                if (const auto caret = scene.NextTimedChange(world.Time()); caret && (!due || *caret < *due))
                    due = caret;
                int timeout = -1;
                if (due)
                    timeout = static_cast<int>(
                        std::clamp(std::ceil((*due - world.Time()) * 1000 / world.TimeScale()), 0.0, 3.6e6));
                // At rest, the sound output goes quiet too (after a moment without sounds).
                if (const int rest = audio->RestWhenQuiet(); rest >= 0 && (timeout < 0 || rest < timeout))
                    timeout = std::max(rest, 1);
                if (const int repeat = pads.NextRepeatIn(SDL_GetTicks());
                    repeat >= 0 && (timeout < 0 || repeat < timeout))
                    timeout = repeat;
                woken = WaitForEvent(e, timeout, pads);
            }
            // The clock catches up with the sleep before the input is handled: what a press
            // schedules ("gone in 2.5 s") counts from the press, not from the frame before the
            // sleep, or it would fall due at once after a long enough pause.
            const double period = FramePeriod(window);
            const double frameStart = wallNow();
            const FrameClock::Tick tick = clock.Next(frameStart, idle, period);
            world.Idle(tick.idle);
            if (woken) handle(e);
            pads.Update();
            while (SDL_PollEvent(&e)) handle(e);
            if (pads.NextRepeatIn(SDL_GetTicks()) == 0) {
                pads.Tick(SDL_GetTicks());
                settleFrames = std::max(settleFrames, 2);
            }
            if (!running) break;

            world.Step(tick.step);
            if (opts.onFrame) opts.onFrame(world);
            if (settleFrames > 0) --settleFrames;

            view.Update(window, renderer, world);
            world.Device().screenWidth = view.layout.PixelWidth();
            world.Device().screenHeight = view.layout.PixelHeight();
            input.SyncTextInput(view.layout, view.pixelsPerPoint);

            // The picture: drawn and presented only when it differs from the one shown.
            // One walk of the scene serves the fingerprint and the damage tracker.
            walk.Take(world);
            const uint64_t picture = walk.Fingerprint() ^ scene.TimedStateHash(world.Time()) ^
                                     (static_cast<uint64_t>(view.layout.PixelWidth()) << 32) ^
                                     static_cast<uint64_t>(view.layout.PixelHeight());
            const bool changed = picture != shown;
            const bool hidden = (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
            const bool capture = platform->HasPendingCaptures();
            if ((changed || redraw || capture) && (!hidden || capture)) {
                if (redraw) scene.Invalidate();  // exposed or resized: the whole picture again
                // Boxes go straight into the window surface's pixels, as off-screen pictures
                // do (the surface is made anew after a resize, so it is asked for each frame).
                if (scene.SoftwareShortcuts() && scene.PartialRedraw()) scene.SetTarget(SDL_GetWindowSurface(window));
                scene.Draw(world, walk, view.layout, colors);
                platform->WritePendingCaptures();
                Present(renderer, window, scene);
                shown = picture;
                redraw = false;
                report.Presented();
            }
            // Pace busy frames to the display's rate: the software renderer, and vsync on some
            // servers (a virtual X display, say), return at once and would spin a core.
            const double spent = wallNow() - frameStart;
            if (spent < period * 0.9 && (world.NeedsFrame() || settleFrames > 0))
                SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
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
