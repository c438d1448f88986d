#pragma once
// Where the resources shipped with the game (the text table, the audio) are found.
#include <string>

namespace veltrane {

/// The game's asset folder as rt::AssetRoot finds it ($VELTRANE_ASSET_DIR, beside the
/// executable, the installed data folder, the build tree), else "assets".
std::string AssetFolder();

}  // namespace veltrane
