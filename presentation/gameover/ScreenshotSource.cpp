/*
 * Gives "file:" plus the path for an existing regular file, otherwise an empty name; a filesystem
 * error counts as no file instead of throwing.
 */
#include "presentation/gameover/ScreenshotSource.h"

#include <filesystem>

namespace veltrane {

std::string FileScreenshotSource::SpriteFor(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return {};
    return "file:" + path;
}

}  // namespace veltrane
