#pragma once
// Finds the game's asset folders: "<folder of the executable>/assets" first (an installed or
// copied game), then the asset folder of the build it was compiled in.
#include <string>

namespace rt::sdl {

class AssetPaths {
public:
    /// The first of the candidate asset roots that exists, or empty.
    static std::string Root();
    /// "<root>/<sub>" when that folder exists, else empty.
    static std::string Folder(const std::string& sub);
    /// The folder of the running executable (with a trailing slash), or empty.
    static std::string ExecutableDir();
    /// The build's asset folder compiled into the library (may not exist on this machine).
    static std::string BuildAssetDir();
};

}  // namespace rt::sdl
