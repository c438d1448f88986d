/*
 * Connects screen names to their build functions and loads the sprites those screens draw with;
 * InstallGameContent has to run before StartGame, which opens a screen by its registered name.
 */
#include "app/screens/Screens.h"

#include "app/Sprites.h"
#include "app/screens/GameScreen.h"
#include "app/screens/HowToScreen.h"
#include "app/screens/LoginScreen.h"
#include "app/screens/MainMenuScreen.h"
#include "app/screens/StartScreen.h"
#include "presentation/theme/ThemeSprites.h"
#include "runtime/sdl/SpriteRegistry.h"

namespace veltrane::screens {

void RegisterScreens(rt::World& world) {
    world.RegisterScreen(kStartScreen, BuildStartScreen);
    world.RegisterScreen(kLoginScreen, BuildLoginScreen);
    world.RegisterScreen(kMainMenuScreen, BuildMainMenuScreen);
    world.RegisterScreen(kGameScreen, BuildGameScreenAuthored);
    world.RegisterScreen(kHowToScreen, BuildHowToScreen);
}

// Leaves no screen open, so a tool can install the content and then load the screen it wants.
void InstallGameContent(rt::World& world) {
    RegisterGameSprites();
    rt::sdl::SpriteRegistry::RegisterSvg(theme::kSunSprite, theme::kSunSvg);
    rt::sdl::SpriteRegistry::RegisterSvg(theme::kMoonSprite, theme::kMoonSvg);
    RegisterScreens(world);
}

void StartGame(rt::World& world) { world.LoadScreenNow(kStartScreen); }

}  // namespace veltrane::screens
