#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "presentation/navigation/ScreenScaler.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/InterfaceScaler.h"

namespace {

TEST(ScreenScalerTest, TallScreensScaleByWidthOthersKeepTheAuthoredMatch) {
    struct Case {
        int w, h;
        float match;
        const char* line;
    };
    for (const Case& c :
         {Case{1080, 1920, 1, "Ration is smaller than 1.8f"}, Case{1080, 2040, 0, "Ratio is bigger than 1.8f"},
          Case{1080, 2340, 0, "Ratio is bigger than 1.8f"}}) {
        rt::TestWorld tw;
        tw.Platform().width = c.w;
        tw.Platform().height = c.h;
        tw->BeginBuild();
        rt::GameObject* canvas = tw->CreateObject("Canvas");
        auto* scaler = canvas->AddComponent<rt::InterfaceScaler>();
        canvas->AddComponent<veltrane::ScreenScaler>();
        tw->EndBuild();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.h;
        EXPECT_TRUE(tw.LogContains(c.line)) << c.h;

        // The next screen's canvas asks again: the answer is the same, the log says it once.
        tw->BeginBuild();
        rt::GameObject* next = tw->CreateObject("NextCanvas");
        auto* again = next->AddComponent<rt::InterfaceScaler>();
        next->AddComponent<veltrane::ScreenScaler>();
        tw->EndBuild();
        EXPECT_EQ(again->matchWidthOrHeight, c.match) << c.h;
        EXPECT_EQ(std::count_if(tw.LogLines().begin(), tw.LogLines().end(),
                                [](const std::string& l) { return l.find("than 1.8f") != std::string::npos; }),
                  1)
            << c.h;
    }
}

}  // namespace
