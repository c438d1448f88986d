// What a new player meets in the first minutes, on the screens as authored: the back key
// closes the open panel before it leaves a screen, the menu shows the highest best the game
// knows, and the game track is chosen on the game screen.
#include <gtest/gtest.h>

#include <string>

#include "app/screens/MainMenuScreen.h"
#include "core/save/GameCodec.h"
#include "presentation/panels/SettingsPanel.h"
#include "profile/LoginManager.h"
#include "runtime/ui/Text.h"
#include "settings/TopPanelTest.h"
#include "tests/presentation/AuthoredScreens.h"

namespace veltrane {
namespace {

struct FirstHour : AuthoredScreens {};

TEST_F(FirstHour, TheBackKeyClosesTheOpenPanelBeforeItLeavesTheScreen) {
    for (const char* screen : {screens::kGameScreen, screens::kMainMenuScreen}) {
        SCOPED_TRACE(screen);
        Load(screen);
        OpenSettings();
        Back();
        EXPECT_EQ(tw->FindByName("SettingsPanel"), nullptr) << "the panel closed by its own path";
        EXPECT_EQ(tw->ActiveScreenName(), screen);
        EXPECT_FALSE(tw->QuitRequested()) << "never quits from a panel";
    }
    Load(screens::kGameScreen);
    Back();
    EXPECT_EQ(tw->ActiveScreenName(), screens::kMainMenuScreen) << "with no panel open it goes back a screen";
}

TEST_F(FirstHour, TheMenuShowsTheBestASavedGameHolds) {
    // The app was closed in the middle of a record game: only the saved game knows the best.
    Game g;
    g.totalScore = 5850;
    g.bestScore = 5850;
    const auto bytes = EncodeGame(g);
    ASSERT_TRUE(tw.Data().Write("/MySavedGameEasyNew.gameData",
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    LoginManager::Instance(tw)->GetLocalUser();
    Load(screens::kMainMenuScreen);
    const std::string caption = tw->FindByName("StartEasy")->FindChild("Caption")->GetComponent<rt::Text>()->text;
    EXPECT_NE(caption.find("5850"), std::string::npos) << caption;
}

TEST_F(FirstHour, TheGamePanelIsTheTopPanelOfThePlayingGameScreen) {
    Load(screens::kGameScreen);
    rt::GameObject* panel = tw->FindWithTag("GamePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(IsTopPanel(*panel)) << "the pieces' containers and controllers drawn after it are no panels";
    OpenSettings();
    EXPECT_FALSE(IsTopPanel(*panel));
}

}  // namespace
}  // namespace veltrane
