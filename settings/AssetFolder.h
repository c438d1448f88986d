#pragma once
// Where the resources shipped with the game (the text table, the audio) are found.
#include <string>

namespace veltrane {

/// $VELTRANE_ASSET_DIR when set, else an "assets" folder beside the executable, else the
/// build's own assets folder (running from the build tree).
std::string AssetFolder();

}  // namespace veltrane
