#pragma once
// The game's command line:
//   veltrane [--data-dir DIR] [--cloud URL] [--seed N] [--window WxH] [--fullscreen] [--debug] [--no-video] [--start-rotations N] [--help] [--version]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rewards/RotationAllowance.h"

namespace veltrane {

struct LaunchOptions {
    std::string dataDir;           ///< empty: the default data folder
    std::string cloud;             ///< the online service; empty: the data folder's setting or none
    std::optional<uint64_t> seed;  ///< none: taken from the clock
    int windowWidth = 540, windowHeight = 960;
    bool windowGiven = false;  ///< --window given: its size wins over the remembered one
    bool fullscreen = false;
    bool debug = false;    ///< the developers' test controls
    bool noVideo = false;  ///< the rewarded video never loads (to try the "no video" path)
    int startRotations = RotationAllowance::kDefaultStartingRotations;  ///< rotations the run starts with
    bool help = false;
    bool version = false;
};

/// Why an address cannot be the online service; empty when it can.
using ServiceAddressCheck = std::string (*)(const std::string& url);

struct CommandLineResult {
    LaunchOptions options;
    /// Empty when the arguments were understood; else what was wrong with them.
    std::string error;
};

/// With no check, any --cloud address is taken as it stands (the launcher leaves the check to
/// the game, which makes it before anything else).
CommandLineResult ParseCommandLine(const std::vector<std::string>& args, ServiceAddressCheck checkAddress = nullptr);

/// The usage text printed by --help and after a bad argument.
std::string UsageText();

}  // namespace veltrane
