#pragma once
// Where the data shipped with the game (text table, fonts, music and sounds, video) lives.
// Tried in order, the first folder that exists wins:
//   1. $VELTRANE_ASSET_DIR, when set;
//   2. "assets" beside the executable (a game copied into one folder);
//   3. the installed data folder, found from the executable's folder ("../share/veltrane" for
//      an install into bin/ and share/), so an installed tree can be moved or unpacked anywhere;
//   4. the same folder under the install prefix the game was built for;
//   5. the asset folder of the build the game was compiled in, for programs run from that build.
#include <string>
#include <vector>

namespace rt {

class AssetRoot {
public:
    /// The first candidate folder that exists, or empty when none does.
    static std::string Find();
    /// The candidates in the order they are tried (for the log and for tests).
    static std::vector<std::string> Candidates();
    /// The folder of the running executable, or empty.
    static std::string ExecutableDir();
};

}  // namespace rt
