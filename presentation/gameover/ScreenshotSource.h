#pragma once
// Turns a saved screenshot file into a picture an Image can show. The real backend shows a
// PNG file given as the sprite name "file:<path>"; tests may substitute their own source.
#include <string>

namespace veltrane {

class IScreenshotSource {
public:
    virtual ~IScreenshotSource() = default;
    /// The sprite name that shows the PNG at `path`; empty when there is nothing to show.
    virtual std::string SpriteFor(const std::string& path) = 0;
};

class FileScreenshotSource : public IScreenshotSource {
public:
    std::string SpriteFor(const std::string& path) override;
};

}  // namespace veltrane
