#pragma once
// A world with the screens as players get them: every screen registered, the settings managers
// and the sign-in manager created (they survive the screens), English from the device.
#include <gtest/gtest.h>

#include "app/screens/Screens.h"
#include "presentation/navigation/BackKeyButton.h"
#include "presentation/panels/SettingsWiring.h"
#include "profile/LoginManager.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"

namespace veltrane {

/// The screens registered in a world, a blank one showing, and the managers that survive.
inline void PrepareAuthoredScreens(rt::TestWorld& tw) {
    tw->Device().language = "en_GB.UTF-8";
    screens::RegisterScreens(tw.world());
    tw->RegisterScreen("Blank", [](rt::World&) {});
    tw->LoadScreenNow("Blank");
    CreateSettingsManagers(tw.world());
    tw->CreateObject("Login")->AddComponent<LoginManager>();
    tw.Step(2);
}

struct AuthoredScreens : ::testing::Test {
    rt::TestWorld tw;

    void SetUp() override { PrepareAuthoredScreens(tw); }
    void Load(const char* screen) {
        tw->LoadScreen(screen);
        tw.Advance(1.5);
    }
    void Click(const char* name) {
        rt::GameObject* o = tw->FindByName(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<rt::Button>()->Click();
        tw.Step();
    }
    void OpenSettings() {
        tw->FindByName("Settings")->GetComponent<rt::Button>()->Click();
        tw.Advance(1);
        ASSERT_NE(tw->FindByName("SettingsPanel"), nullptr);
    }
    void Back() {
        BackKeyButton::HandleBack(tw.world());
        tw.Advance(1);
    }
};

}  // namespace veltrane
