// veltrane-sdl-demo [--window WxH] [--fullscreen] [--capture out.png] [--offscreen WxH out.png] [--bench]
// --capture writes the window's 30th frame and quits; --bench times off-screen frames of the scene.
#include <getopt.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "runtime/Platform.h"
#include "runtime/World.h"
#include "runtime/sdl/OffscreenRenderer.h"
#include "runtime/sdl/SdlGame.h"
#include "tools/sdl-demo/DemoScene.h"

namespace {

constexpr const char* kUsage =
    "usage: veltrane-sdl-demo [--window WxH] [--fullscreen] [--capture OUT.png]\n"
    "       veltrane-sdl-demo --offscreen WxH OUT.png | --bench | --help | --version\n"
    "  --window WxH       window size, e.g. 540x960\n"
    "  --fullscreen       start full screen\n"
    "  --capture OUT.png  write the window's 30th frame and quit\n"
    "  --offscreen WxH    draw one frame of that size off screen into OUT.png\n"
    "  --bench            time off-screen frames of 1080 x 1920\n"
    "An option's value follows it as the next word or after \"=\" (--window=540x960).\n";

// Per-frame CPU time of step + draw into a 1080 x 1920 software surface.
int Bench() {
    rt::World world;
    demo::BuildDemo(world);
    rt::sdl::OffscreenRenderer out(1080, 1920);
    for (int f = 0; f < 30; ++f) world.Step(1 / 60.0f), out.Render(world);  // warm the caches
    const int frames = 300;
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) world.Step(1 / 60.0f), out.Render(world);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%d objects, %d draw calls, %.3f ms per frame\n", out.Scene().LastFrame().objects,
                out.Scene().LastFrame().drawCalls, ms / frames);
    return 0;
}

int Offscreen(std::pair<int, int> size, const std::string& png) {
    rt::World world;
    demo::BuildDemo(world);
    world.Step(0.016f);
    rt::sdl::OffscreenRenderer out(size.first, size.second);
    out.Render(world);
    return out.SavePng(png) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    rt::sdl::SdlOptions opts;
    std::string capture;
    std::optional<std::pair<int, int>> offscreen;
    bool bench = false;
    enum : int { kWindow = 1000, kCapture, kBench, kFullscreen, kOffscreen, kVersion };
    const option options[] = {{"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, kVersion},
                              {"window", required_argument, nullptr, kWindow},
                              {"capture", required_argument, nullptr, kCapture},
                              {"bench", no_argument, nullptr, kBench},
                              {"fullscreen", no_argument, nullptr, kFullscreen},
                              {"offscreen", required_argument, nullptr, kOffscreen},
                              {}};
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":h", options, nullptr)) != -1;) {
        switch (c) {
            case 'h': std::fputs(kUsage, stdout); return 0;
            case kVersion: std::printf("veltrane-sdl-demo %s\n", VELTRANE_VERSION_TEXT); return 0;
            case kWindow:
            case kOffscreen: {
                const auto size = rt::sdl::ParseWindowSize(optarg);
                if (!size) {
                    std::fprintf(stderr, "veltrane-sdl-demo: %s wants WxH, e.g. 540x960\n", argv[optind - 1]);
                    return 2;
                }
                if (c == kWindow)
                    opts.windowWidth = size->first, opts.windowHeight = size->second;
                else
                    offscreen = size;
                break;
            }
            case kCapture: capture = optarg; break;
            case kBench: bench = true; break;
            case kFullscreen: opts.fullscreen = true; break;
            case ':':
                std::fprintf(stderr, "veltrane-sdl-demo: %s needs a value\n%s", argv[optind - 1], kUsage);
                return 2;
            default:
                std::fprintf(stderr, "veltrane-sdl-demo: unknown option %s\n%s", argv[optind - 1], kUsage);
                return 2;
        }
    }
    const int positional = argc - optind;
    if (positional != (offscreen ? 1 : 0)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (bench) return Bench();
    if (offscreen) return Offscreen(*offscreen, argv[optind]);
    rt::World world;
    opts.title = "Veltrane backend demo";
    opts.onStart = [](rt::World& w) { demo::BuildDemo(w); };
    opts.onBack = [&world] { world.RequestQuit(); };
    if (!capture.empty())
        opts.onFrame = [capture](rt::World& w) {
            if (w.FrameCount() == 30) w.Platform().CaptureScreenshot(capture);
            if (w.FrameCount() == 32) w.RequestQuit();
        };
    return rt::sdl::RunGame(world, opts);
}
