/*
 * Registers two screens as builder functions, loads one at once and the other at the end of a
 * frame, and checks which objects outlive the change and what subscribers are told.
 */
#include <gtest/gtest.h>

#include "runtime/headless/TestWorld.h"

namespace {

TEST(Screens, LoadingReplacesTheScreenKeepsSurvivorsAndNotifies) {
    rt::TestWorld tw;
    tw->RegisterScreen("MainMenu", [](rt::World& w) {
        w.CreateObject("menuThing");
        w.CreateObject("keeper")->MarkSurvive();
    });
    tw->RegisterScreen("Game", [](rt::World& w) { w.CreateObject("gameThing"); });
    std::vector<std::pair<std::string, std::string>> changes;
    auto sub = tw->activeScreenChanged.Subscribe(
        [&](const std::string& from, const std::string& to) { changes.emplace_back(from, to); });

    tw->LoadScreenNow("MainMenu");
    // Refs rather than plain pointers: menuThing is destroyed by the step below, and a Ref to it
    // then tests false.
    rt::Ref<rt::GameObject> menuThing(tw->FindByName("menuThing"));
    rt::Ref<rt::GameObject> keeper(tw->FindByName("keeper"));
    tw->LoadScreen("Game");
    EXPECT_TRUE(menuThing) << "the change waits for the end of the frame";
    tw.Step();
    EXPECT_FALSE(menuThing);
    EXPECT_TRUE(keeper);
    EXPECT_NE(tw->FindByName("gameThing"), nullptr);
    EXPECT_EQ(tw->ActiveScreenName(), "Game");
    // The first entry comes from LoadScreenNow, so both ways of loading notify.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], (std::pair<std::string, std::string>{"MainMenu", "Game"}));
}

}  // namespace
