#include "core/flow/GameOverShot.h"

#include "core/flow/Parameters.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/World.h"

namespace veltrane {

std::string GameOverShot::Capture(rt::World& world, Difficulty difficulty, int32_t score) {
    const std::string name = "/" + Parameters::ScreenshotName(difficulty) + std::to_string(score) + ".png";
    const std::string path = world.Data().FullPath(name);
    // The panel and the share need this game's picture only: drop the earlier ones of the difficulty.
    world.Data().RemoveMatching("/" + Parameters::ScreenshotName(difficulty), ".png", name);
    if (world.Platform().CaptureScreenshot(path)) return path;
    // No picture to show or share: the panel then keeps its screenshot button off.
    rt::Log::Error("SaveScreenshot: the screen could not be captured to " + name);
    return {};
}

}  // namespace veltrane
