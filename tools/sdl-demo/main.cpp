// veltrane-sdl-demo [--window WxH] [--fullscreen] [--capture out.png] [--offscreen WxH out.png]
// --capture writes the window's 30th frame and quits; --bench times off-screen frames of the scene.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/Platform.h"
#include "runtime/World.h"
#include "runtime/sdl/OffscreenRenderer.h"
#include "runtime/sdl/SdlGame.h"
#include "tools/sdl-demo/DemoScene.h"

int main(int argc, char** argv) {
    rt::sdl::SdlOptions opts;
    std::string capture;
    // Arguments are handled in order, and the bench and off-screen modes return from inside the
    // loop: whatever follows them is not read, and a window size given before them has no effect.
    // An option whose value is missing fails its count check and falls through to the usage text
    // with code 2.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--window" && i + 1 < argc) {
            const auto size = rt::sdl::ParseWindowSize(argv[++i]);
            if (!size) {
                std::fprintf(stderr, "--window wants WxH, e.g. 540x960\n");
                return 2;
            }
            opts.windowWidth = size->first, opts.windowHeight = size->second;
        } else if (a == "--capture" && i + 1 < argc) {
            capture = argv[++i];
        } else if (a == "--bench") {
            // Per-frame CPU time of step + draw into a 1080 x 1920 software surface.
            rt::World world;
            demo::BuildDemo(world);
            rt::sdl::OffscreenRenderer out(1080, 1920);
            // These frames run before the clock starts, so first-time costs stay out of the
            // average. The step is a fixed 1/60 second, which keeps the simulated time the same on
            // any machine.
            for (int f = 0; f < 30; ++f) world.Step(1 / 60.0f), out.Render(world);  // warm the caches
            const int frames = 300;
            const auto t0 = std::chrono::steady_clock::now();
            for (int f = 0; f < frames; ++f) world.Step(1 / 60.0f), out.Render(world);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            // The counts describe the last frame drawn, while the time is the mean over all 300: a
            // total of 1500 ms prints as 5.000.
            std::printf("%d objects, %d draw calls, %.3f ms per frame\n", out.Scene().LastFrame().objects,
                        out.Scene().LastFrame().drawCalls, ms / frames);
            return 0;
        } else if (a == "--fullscreen") {
            opts.fullscreen = true;
        } else if (a == "--offscreen" && i + 2 < argc) {
            // The values are read without advancing i, as every path through this branch returns.
            const auto size = rt::sdl::ParseWindowSize(argv[i + 1]);
            if (!size) return 2;
            rt::World world;
            demo::BuildDemo(world);
            world.Step(0.016f);
            rt::sdl::OffscreenRenderer out(size->first, size->second);
            out.Render(world);
            return out.SavePng(argv[i + 2]) ? 0 : 1;
        } else {
            std::fprintf(stderr,
                         "usage: veltrane-sdl-demo [--window WxH] [--fullscreen] [--capture out.png] [--offscreen WxH "
                         "out.png] [--bench]\n");
            return 2;
        }
    }
    rt::World world;
    opts.title = "Veltrane backend demo";
    opts.onStart = [](rt::World& w) { demo::BuildDemo(w); };
    // Holds a reference to the local world, which is valid because RunGame is called while that
    // world is still in scope.
    opts.onBack = [&world] { world.RequestQuit(); };
    if (!capture.empty())
        opts.onFrame = [capture](rt::World& w) {
            // The file name is copied into the callback. The quit is requested two frames after
            // the capture, not in the same frame.
            if (w.FrameCount() == 30) w.Platform().CaptureScreenshot(capture);
            if (w.FrameCount() == 32) w.RequestQuit();
        };
    return rt::sdl::RunGame(world, opts);
}
