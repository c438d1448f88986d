#include "settings/AssetFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace veltrane {

std::string AssetFolder() {
    if (const char* env = std::getenv("VELTRANE_ASSET_DIR"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside.string();
    }
#ifdef VELTRANE_BUILD_ASSET_DIR
    return VELTRANE_BUILD_ASSET_DIR;
#else
    return "assets";
#endif
}

}  // namespace veltrane
