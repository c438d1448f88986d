#include "runtime/sdl/FrameReport.h"

#include <chrono>

#include "runtime/Log.h"
#include "runtime/World.h"

namespace rt::sdl {
namespace {
// Set while the program loads, before main: close enough to the start of the process.
const auto processStart = std::chrono::steady_clock::now();
}  // namespace

void FrameReport::Presented() {
    const std::string& screen = world.ActiveScreenName();
    if (any && screen == lastScreen) return;
    any = true;
    lastScreen = screen;
    using namespace std::chrono;
    const auto sinceStart = duration_cast<milliseconds>(steady_clock::now() - processStart).count();
    const auto unixMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    Log::Info("first frame of " + (screen.empty() ? std::string("the window") : screen) + " shown " +
              std::to_string(sinceStart) + " ms after start (unix ms " + std::to_string(unixMs) + ")");
}

}  // namespace rt::sdl
