#include "app/screens/Screens.h"

#include "app/screens/GameScreen.h"
#include "app/screens/HowToScreen.h"
#include "app/screens/LoginScreen.h"
#include "app/screens/MainMenuScreen.h"
#include "app/screens/StartScreen.h"

namespace veltrane::screens {

void RegisterScreens(rt::World& world) {
    world.RegisterScreen(kStartScreen, BuildStartScreen);
    world.RegisterScreen(kLoginScreen, BuildLoginScreen);
    world.RegisterScreen(kMainMenuScreen, BuildMainMenuScreen);
    world.RegisterScreen(kGameScreen, BuildGameScreenAuthored);
    world.RegisterScreen(kHowToScreen, BuildHowToScreen);
}

void StartGame(rt::World& world) { world.LoadScreenNow(kStartScreen); }

}  // namespace veltrane::screens
