#include <gtest/gtest.h>

#include "presentation/navigation/BackKeyButton.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"

namespace {

using veltrane::BackKeyButton;

struct BackKeyTest : ::testing::Test {
    rt::TestWorld tw;
    int homeClicks = 0, closeClicks = 0;
    rt::GameObject* closeButton = nullptr;

    void SetUp() override {
        tw->RegisterScreen("MainMenu", [](rt::World& w) { w.CreateObject("Canvas"); });
        tw->RegisterScreen("Game", [this](rt::World& w) {
            rt::GameObject* canvas = w.CreateObject("Canvas");
            rt::GameObject* home = w.CreateObject("Home", canvas);
            home->AddComponent<rt::Button>()->onClick.AddListener([this] { ++homeClicks; });
            home->AddComponent<BackKeyButton>();
            rt::GameObject* panel = w.CreateObject("Panel", canvas);
            closeButton = w.CreateObject("Close", panel);
            closeButton->AddComponent<rt::Button>()->onClick.AddListener([this] { ++closeClicks; });
            closeButton->AddComponent<BackKeyButton>();
        });
    }
};

TEST_F(BackKeyTest, PressesTheTopmostMarkedButtonThenGoesToTheMenuWhereItNeverQuits) {
    tw->LoadScreenNow("Game");
    BackKeyButton::HandleBack(tw.world());
    EXPECT_EQ(closeClicks, 1);
    EXPECT_EQ(homeClicks, 0);

    closeButton->Parent()->SetActive(false);  // the panel closed
    BackKeyButton::HandleBack(tw.world());
    EXPECT_EQ(homeClicks, 1);

    tw->FindByName("Home")->GetComponent<rt::Button>()->interactable = false;
    BackKeyButton::HandleBack(tw.world());
    tw.Step();
    EXPECT_EQ(tw->ActiveScreenName(), "MainMenu");
    EXPECT_FALSE(tw->QuitRequested());

    BackKeyButton::HandleBack(tw.world());
    tw.Step();
    EXPECT_FALSE(tw->QuitRequested()) << "with no question to ask, the menu stays";
    EXPECT_EQ(tw->ActiveScreenName(), "MainMenu");
}

}  // namespace
