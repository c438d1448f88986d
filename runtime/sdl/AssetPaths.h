#pragma once
// The game's asset folders for the SDL backend (fonts, audio); the root is found by
// rt::AssetRoot (an installed game, a copied folder or the build tree).
#include <string>

namespace rt::sdl {

class AssetPaths {
public:
    /// The first of the candidate asset roots that exists, or empty.
    static std::string Root();
    /// "<root>/<sub>" when that folder exists, else empty.
    static std::string Folder(const std::string& sub);
};

}  // namespace rt::sdl
