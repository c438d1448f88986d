#pragma once
// The platform of tests and the simulator: no window; screenshots are written as a small
// valid PNG of one colour, opened addresses are recorded.
#include <string>
#include <vector>

#include "runtime/Platform.h"

namespace rt {

class HeadlessPlatform : public IPlatform {
public:
    bool CaptureScreenshot(const std::string& path) override;
    bool OpenUrl(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
    std::unique_ptr<IVideoPlayback> CreateVideoPlayback() override;
    int ScreenWidth() const override { return width; }
    int ScreenHeight() const override { return height; }

    int width = 1080, height = 1920;
    std::vector<std::string> openedUrls;
    std::vector<std::string> screenshots;
    /// Length of every headless video, in seconds.
    float videoLength = 3;
};

}  // namespace rt
