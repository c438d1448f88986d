/*
 * Joins a subfolder to the asset root; a missing root, a path that is no directory or a file
 * system error gives an empty string, not an exception.
 */
#include "runtime/sdl/AssetPaths.h"

#include <filesystem>
#include <system_error>

#include "runtime/AssetRoot.h"

namespace rt::sdl {

std::string AssetPaths::Root() { return AssetRoot::Find(); }

std::string AssetPaths::Folder(const std::string& sub) {
    const std::string root = Root();
    if (root.empty()) return {};
    const std::string p = root + "/" + sub;
    std::error_code ec;
    return std::filesystem::is_directory(p, ec) ? p : std::string{};
}

}  // namespace rt::sdl
