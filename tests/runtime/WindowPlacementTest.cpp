// The window's remembered size and place: damaged values left out, a place off every display
// dropped, sizes kept within the display and above the readable minimum.
#include <gtest/gtest.h>

#include "runtime/WindowPlacement.h"

namespace {

using rt::ScreenRect;
using rt::WindowPlacement;
using Size = WindowPlacement::Size;
using Position = WindowPlacement::Position;

TEST(WindowPlacement, RoundTripsThroughItsFile) {
    WindowPlacement p;
    p.size = Size{600, 1000};
    p.position = Position{-1200, 40};  // a display left of the primary
    p.maximized = true;
    std::vector<std::string> problems;
    EXPECT_EQ(WindowPlacement::Parse(p.ToJson(), problems), p);
    EXPECT_TRUE(problems.empty());
}

TEST(WindowPlacement, DamagedValuesAreLeftOutAndNamed) {
    struct Case {
        const char* json;
        bool size, position, maximized;
        size_t problems;
    } cases[] = {
        {R"({"width":600,"height":1000,"x":10,"y":20,"maximized":true})", true, true, true, 0},
        {"", false, false, false, 1},
        {"[1,2]", false, false, false, 1},
        {R"({"width":"600","height":1000,"x":10,"y":20})", false, true, false, 1},
        {R"({"width":600,"height":99999999999,"x":10,"y":20})", false, true, false, 1},
        {R"({"width":50,"height":1000})", false, false, false, 1},
        {R"({"width":600.5,"height":1000,"x":10})", false, false, false, 2},
        {R"({"width":600,"height":1000,"x":1e9,"y":0,"maximized":1})", true, false, false, 2},
        {R"({"width":600,"height":1000,"y":-30})", true, false, false, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const WindowPlacement p = WindowPlacement::Parse(c.json, problems);
        EXPECT_EQ(p.size.has_value(), c.size) << c.json;
        EXPECT_EQ(p.position.has_value(), c.position) << c.json;
        EXPECT_EQ(p.maximized, c.maximized) << c.json;
        EXPECT_EQ(problems.size(), c.problems) << c.json;
    }
}

TEST(WindowPlacement, FitsToTheDisplaysThereAreNow) {
    const std::vector<ScreenRect> two{{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    const Size minimum{360, 640};
    auto placed = [](Size s, Position p) {
        WindowPlacement w;
        w.size = s;
        w.position = p;
        return w;
    };
    // On the second display: kept, its size within that display.
    WindowPlacement w = placed({600, 1000}, {2000, 10}).FitTo(two, minimum);
    EXPECT_EQ(w.position, (Position{2000, 10}));
    EXPECT_EQ(w.size, (Size{600, 1000}));
    // The second display is gone: the place is off every display, the window opens centred.
    w = placed({600, 1000}, {2000, 10}).FitTo({two[0]}, minimum);
    EXPECT_FALSE(w.position);
    // Only a sliver on a display (less than a grabbable corner): dropped as well.
    w = placed({600, 1000}, {1900, 1020}).FitTo({two[0]}, minimum);
    EXPECT_FALSE(w.position);
    // Partly off the edge but grabbable: kept.
    w = placed({600, 1000}, {1700, 900}).FitTo({two[0]}, minimum);
    EXPECT_EQ(w.position, (Position{1700, 900}));
    // Taller than the display it is on: shrunk to it; smaller than readable: grown to the minimum.
    w = placed({600, 3000}, {10, 10}).FitTo(two, minimum);
    EXPECT_EQ(w.size, (Size{600, 1050}));
    w = placed({200, 300}, {10, 10}).FitTo(two, minimum);
    EXPECT_EQ(w.size, (Size{360, 640}));
}

TEST(WindowPlacement, FirstSizeFollowsTheDisplay) {
    const Size base{540, 960};
    EXPECT_EQ(rt::DefaultWindowSize(base, 96, {0, 0, 1920, 1080}), base);
    EXPECT_EQ(rt::DefaultWindowSize(base, 0, {0, 0, 1920, 1080}), base);  // dpi unknown
    // A desktop at twice the density gets twice the pixels, as far as the display allows.
    EXPECT_EQ(rt::DefaultWindowSize(base, 192, {0, 0, 3840, 2160}), (Size{1080, 1920}));
    // A small laptop display: the portrait window shrinks to fit, keeping its shape.
    const Size small = rt::DefaultWindowSize(base, 96, {0, 0, 1366, 740});
    EXPECT_LE(small.height, 740);
    EXPECT_NEAR(static_cast<double>(small.width) / small.height, 540.0 / 960, 0.01);
    // The readable minimum, unless the display is smaller still.
    EXPECT_EQ(rt::MinimumWindowSize({{0, 0, 1920, 1080}}), (Size{360, 640}));
    EXPECT_LE(rt::MinimumWindowSize({{0, 0, 800, 600}}).height, 540);
}

}  // namespace
