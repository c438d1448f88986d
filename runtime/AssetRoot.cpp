#include "runtime/AssetRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rt {
namespace {

bool IsDir(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

}  // namespace

std::string AssetRoot::ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string{} : exe.parent_path().string();
}

std::vector<std::string> AssetRoot::Candidates() {
    std::vector<std::string> out;
    if (const char* env = std::getenv("VELTRANE_ASSET_DIR"); env && *env) out.emplace_back(env);
    if (const std::string exe = ExecutableDir(); !exe.empty()) {
        out.push_back(exe + "/assets");
#ifdef VELTRANE_DATA_FROM_BIN
        out.push_back((std::filesystem::path(exe) / VELTRANE_DATA_FROM_BIN).lexically_normal().string());
#endif
#ifdef VELTRANE_DATA_FROM_GAME
        out.push_back((std::filesystem::path(exe) / VELTRANE_DATA_FROM_GAME).lexically_normal().string());
#endif
    }
#ifdef VELTRANE_INSTALLED_DATA_DIR
    out.emplace_back(VELTRANE_INSTALLED_DATA_DIR);
#endif
#if defined(VELTRANE_BUILD_DIR) && defined(VELTRANE_BUILD_ASSET_DIR)
    // Only a program of the build itself looks there: an installed game with missing data
    // should say so, not quietly use a build folder that happens to be on this machine.
    if (const std::string exe = ExecutableDir(); exe.rfind(VELTRANE_BUILD_DIR "/", 0) == 0)
        out.emplace_back(VELTRANE_BUILD_ASSET_DIR);
#endif
    return out;
}

std::string AssetRoot::Find() {
    for (const std::string& c : Candidates())
        if (IsDir(c)) return c;
    return {};
}

}  // namespace rt
