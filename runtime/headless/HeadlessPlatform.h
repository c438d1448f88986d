#pragma once
// The platform of tests and the simulator: no window; screenshots are written as a small
// valid PNG of one colour (the latest kKept paths recorded, so the simulator's thousands of
// game overs keep its memory flat), opened addresses are recorded.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "runtime/Platform.h"

namespace rt {

class HeadlessPlatform : public IPlatform {
public:
    static constexpr size_t kKept = 256;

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
    std::deque<std::string> screenshots;
    /// Length of every headless video, in seconds.
    float videoLength = 3;

private:
    static void Keep(std::deque<std::string>& list, const std::string& item) {
        if (list.size() >= kKept) list.pop_front();
        list.push_back(item);
    }
};

}  // namespace rt
