// The engagement parts of the screens as players get them: the menu's buttons open the
// achievements and information panels and share the invitation, a share tells where it went,
// and the game-over panel's top-players list leads to the rating prompt.
#include <gtest/gtest.h>

#include <string>

#include "app/screens/GamePanels.h"
#include "app/screens/MainMenuScreen.h"
#include "engagement/rating/RateManager.h"
#include "engagement/sharing/InfoPage.h"
#include "presentation/achievements/MyAchievementsPanel.h"
#include "presentation/gameover/GameOverManager.h"
#include "presentation/panels/ShareNotice.h"
#include "profile/LoginManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizationManager.h"
#include "tests/presentation/AuthoredScreens.h"
#include "tests/runtime/FolderTrouble.h"

namespace veltrane {
namespace {

struct EngagementScreens : AuthoredScreens {};

TEST_F(EngagementScreens, MenuButtonsOpenThePanelsAndShareTheInvitation) {
    Load(screens::kMainMenuScreen);
    Click("Achievements");
    EXPECT_NE(tw->FindComponent<MyAchievementsPanel>(), nullptr);
    Click("Info");
    EXPECT_NE(tw->FindComponent<InfoPage>(), nullptr);

    Click("Invite");
    ASSERT_EQ(tw.Shares().shares.size(), 1u);
    EXPECT_EQ(tw.Shares().shares[0].text, GameLinks::Defaults().invitationLink);
    auto* notice = tw->FindComponent<ShareNotice>();
    ASSERT_TRUE(notice && notice->shown);
    EXPECT_EQ(notice->shown->GetComponentInChildren<rt::Text>()->text, "Copied to the clipboard");
    tw.Advance(3);
    EXPECT_FALSE(notice->shown) << "the notice goes by itself";
    tw->ShareSheet().ShareImage("/pictures/veltrane-1.png", "I'm playing Veltrane!", "");
    tw.Step();
    ASSERT_TRUE(notice->shown);
    EXPECT_EQ(notice->shown->FindChild("Message")->GetComponent<rt::Text>()->text, "Picture saved");
    EXPECT_EQ(notice->shown->FindChild("Place")->GetComponent<rt::Text>()->text, "/pictures/veltrane-1.png");

    // The daily's text says so too, and its button shares without starting the daily.
    tw.Advance(3);
    Click("ShareDaily");
    ASSERT_EQ(tw.Shares().shares.size(), 3u);
    ASSERT_TRUE(notice->shown) << "the daily's text was copied without a word";
    EXPECT_EQ(notice->shown->GetComponentInChildren<rt::Text>()->text, "Copied to the clipboard");
    tw.Advance(0.5);
    ASSERT_TRUE(notice->shown) << "the notice stays its time";
    EXPECT_TRUE(notice->shown->ActiveInHierarchy());
    EXPECT_NEAR(notice->shown->LocalScale().x, 1.0f, 0.01f) << "grown to its full size";
    rt::GameObject* later = tw->CreateObject("LaterPanel", notice->shown->Parent());
    EXPECT_EQ(notice->shown->SiblingIndex() + 1, static_cast<int>(later->Parent()->ChildCount()))
        << "a panel opened after the notice goes below it";
    tw->Destroy(later);
    tw.Advance(1);
    EXPECT_EQ(tw->ActiveScreenName(), screens::kMainMenuScreen);

    Click("Rate");
    ASSERT_EQ(tw.Platform().openedUrls.size(), 1u);
    EXPECT_EQ(tw.Platform().openedUrls[0], GameLinks::Defaults().storePage);
}

TEST_F(EngagementScreens, TheTopPlayersListOfAGameOverLeadsToTheRatingPrompt) {
    Load(screens::kGameScreen);
    LoginManager::Instance(tw)->user = cloud::Account{"id1", "Mira"};
    rt::GameObject* panel = tw->Instantiate(screens::GameOverPanelTemplate(), tw->FindWithTag("Canvas"));
    panel->GetComponent<GameOverManager>()->InitiateGameOver(40, false, "");
    EXPECT_FALSE(panel->FindChild("ShareScreenshot")->GetComponent<rt::Button>()->interactable)
        << "no screenshot, nothing to share";
    tw.Advance(49);
    RateManager* rating = RateManager::Instance(tw).Get();
    ASSERT_NE(rating, nullptr);
    EXPECT_FALSE(rating->activePanel);
    tw.Advance(2);
    EXPECT_FALSE(rating->activePanel) << "not on top of the game-over panel: it waits";
    EXPECT_TRUE(tw.LogContains("the rating prompt waits for a calm screen"));

    // The player leaves for the menu: the prompt follows, once nothing else is open there.
    Load(screens::kMainMenuScreen);
    tw.Advance(0.5);
    rating = RateManager::Instance(tw).Get();
    ASSERT_NE(rating, nullptr);
    ASSERT_TRUE(rating->activePanel);
    EXPECT_EQ(rating->activePanel->Parent(), tw->FindWithTag("Canvas"));
}

// On a full disk the game screen cannot save its game: the player is told once, in a notice
// that goes by itself, and plays on; a later failed save tells nothing more.
TEST(SaveTrouble, AFullDiskIsToldOnceAndTheGameGoesOn) {
    const int failed = foldertrouble::InFullFolder(nullptr, [](const std::string& dir) {
        rt::TestWorld::Options o;
        o.dataDir = dir;
        rt::TestWorld tw(o);
        PrepareAuthoredScreens(tw);
        auto notices = [&] {
            int n = 0;
            tw->ForEachObject([&](rt::GameObject* g) {
                if (auto* t = g->GetComponent<rt::Text>(); t && t->text == Localize(tw, "cannot_save")) ++n;
            });
            return n;
        };
        tw->LoadScreen(screens::kGameScreen);
        tw.Advance(2);
        if (!tw.LogContains("cannot save")) return 1;
        if (notices() != 1) return 2;
        tw.Advance(7);
        if (notices() != 0) return 3;  // it goes by itself
        if (tw.Data().Write("/MySavedGameEasyNew.gameData", std::string(64 << 10, 'x'))) return 4;
        tw.Advance(2);
        if (notices() != 0) return 5;  // once a run
        if (tw->ActiveScreenName() != screens::kGameScreen) return 6;
        return 0;
    });
    if (failed == foldertrouble::kCannotArrange) GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(failed, 0) << "check " << failed;
}

TEST_F(EngagementScreens, OpeningTheLeaderboardLeadsToTheRatingPromptOnceItIsClosed) {
    Load(screens::kMainMenuScreen);
    Click("Leaderboard");
    rt::GameObject* board = tw->FindByName("LeaderboardPanel");
    ASSERT_NE(board, nullptr);
    RateManager* rating = RateManager::Instance(tw).Get();
    ASSERT_NE(rating, nullptr);
    tw.Advance(rating->rateDelay + 1);
    EXPECT_FALSE(rating->activePanel) << "not over the leaderboard";
    board->FindChild("Window")->FindChild("Close")->GetComponent<rt::Button>()->Click();
    tw.Advance(1.5);
    EXPECT_TRUE(rating->activePanel) << "the board asked for it; it came once the board closed";
}

TEST_F(EngagementScreens, TheSharedPictureIsTheBoardWithTheGameAndItsScoreNotTheControls) {
    Load(screens::kGameScreen);
    const std::string shot = tw.DataDir() + "/screenshotEasy40.png";
    ASSERT_TRUE(tw.Platform().CaptureScreenshot(shot));
    rt::GameObject* panel = tw->Instantiate(screens::GameOverPanelTemplate(), tw->FindWithTag("Canvas"));
    panel->GetComponent<GameOverManager>()->InitiateGameOver(40, false, shot);
    tw.Advance(1);
    const size_t before = tw.Platform().screenshots.size();

    Click("ShareScreenshot");  // runs one step: the frame the picture is drawn in
    rt::GameObject* card = tw->FindByName("ShareCard");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(panel->FindChild("Window")->ActiveSelf()) << "the panel steps aside for the picture";
    EXPECT_EQ(card->FindChild("Caption")->GetComponent<rt::Text>()->text, "Easy \u00B7 40");
    EXPECT_EQ(card->FindChild("Title")->GetComponent<rt::Text>()->text, "Veltrane");
    ASSERT_EQ(tw.Platform().screenshots.size(), before + 1);
    const std::string picture = tw.Platform().screenshots.back();
    EXPECT_NE(picture, shot);

    tw.Step(2);
    ASSERT_EQ(tw.Shares().shares.size(), 1u);
    EXPECT_EQ(tw.Shares().shares[0].text, picture) << "the card, not the bare screenshot";
    EXPECT_TRUE(panel->FindChild("Window")->ActiveSelf()) << "the panel is back";
    EXPECT_EQ(tw->FindByName("ShareCard"), nullptr);
}

}  // namespace
}  // namespace veltrane
