#include "runtime/sdl/AssetPaths.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace rt::sdl {
namespace {
bool IsDir(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}
}  // namespace

std::string AssetPaths::ExecutableDir() {
    char* base = SDL_GetBasePath();  // works before SDL_Init
    if (!base) return {};
    std::string dir = base;
    SDL_free(base);
    return dir;
}

std::string AssetPaths::BuildAssetDir() {
#ifdef VELTRANE_BUILD_ASSET_DIR
    return VELTRANE_BUILD_ASSET_DIR;
#else
    return {};
#endif
}

std::string AssetPaths::Root() {
    const std::string exe = ExecutableDir();
    if (!exe.empty() && IsDir(exe + "assets")) return exe + "assets";
    const std::string build = BuildAssetDir();
    if (IsDir(build)) return build;
    return {};
}

std::string AssetPaths::Folder(const std::string& sub) {
    const std::string root = Root();
    if (root.empty()) return {};
    const std::string p = root + "/" + sub;
    return IsDir(p) ? p : std::string{};
}

}  // namespace rt::sdl
