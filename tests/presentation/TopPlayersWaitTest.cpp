// The game-over panel with a service that takes requests and never answers (a server stopped
// mid-game): the top-players box shows a small spinner, every button of the panel still
// works, and one bounded wait ends in the failure message.
#include <gtest/gtest.h>

#include "app/screens/GamePanels.h"
#include "app/screens/MainMenuScreen.h"
#include "app/screens/Screens.h"
#include "core/flow/GameHolder.h"
#include "presentation/gameover/GameOverManager.h"
#include "presentation/leaderboard/BestPlayersList.h"
#include "presentation/loading/LoadingViewItem.h"
#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "runtime/headless/TestWorld.h"
#include "settings/LocalizedText.h"
#include "tests/support/LoggedErrors.h"

namespace {

using namespace veltrane;

/// Takes every request and answers none.
class SilentBackend : public cloud::CloudBackend {
public:
    explicit SilentBackend(cloud::Account a)
        : CloudBackend(std::make_shared<cloud::MainLoopQueue>()), account(std::move(a)) {}
    std::optional<cloud::Account> CurrentAccount() const override { return account; }

protected:
    void DoCheckReady(cloud::Completion<cloud::Nothing>) override { ++requests; }
    void DoSignInAnonymously(cloud::Completion<cloud::Account>) override { ++requests; }
    void DoSetProfileDisplayName(const cloud::Account&, std::string, cloud::Completion<cloud::Nothing>) override {
        ++requests;
    }
    void DoGetValue(const cloud::DatabaseReference&, cloud::Completion<cloud::DataSnapshot>) override { ++requests; }
    void DoGetValue(const cloud::Query&, cloud::Completion<cloud::DataSnapshot>) override { ++requests; }
    void DoSetJson(const cloud::DatabaseReference&, nlohmann::json, cloud::Completion<cloud::Nothing>) override {
        ++requests;
    }
    void DoLogEvent(const std::string&) override {}
    void DoDeleteAccount(cloud::Completion<cloud::Nothing>) override { ++requests; }

public:
    cloud::Account account;
    int requests = 0;
};

TEST(TopPlayersWait, AServiceThatNeverAnswersBlocksNothingAndEndsInTheMessage) {
    veltrane::testlog::ExpectLoggedError("Top players not loaded");
    for (const bool newBest : {true, false}) {
        SCOPED_TRACE(newBest ? "a new best is written first" : "the list is asked at once");
        rt::TestWorld tw;
        tw->Device().language = "en_GB.UTF-8";
        tw->CreateObject("Holder")->AddComponent<GameHolder>()->difficulty = Difficulty::Easy;
        tw->CreateObject("Cloud")->AddComponent<cloud::CloudServices>();
        tw->CreateObject("Login")->AddComponent<LoginManager>();
        screens::RegisterScreens(tw.world());
        tw->LoadScreenNow(screens::kGameScreen);
        tw.Step(2);
        bool signedIn = false;
        LoginManager::Instance(tw)->SignInLocally([&](bool) { signedIn = true; });
        ASSERT_TRUE(tw.StepUntil([&] { return signedIn; }, 2));
        auto silent = std::make_unique<SilentBackend>(*LoginManager::Instance(tw)->user);
        SilentBackend* service = silent.get();
        cloud::CloudServices::Instance(tw)->SetBackend(std::move(silent));

        rt::GameObject* panel = tw->Instantiate(screens::GameOverPanelTemplate(), tw->FindWithTag("Canvas"));
        ASSERT_TRUE(tw.Data().Write("/shot.png", "not looked at"));
        panel->GetComponent<GameOverManager>()->InitiateGameOver(500, newBest, tw.DataDir() + "/shot.png");
        tw.Advance(1);
        EXPECT_FALSE(LoadingViewItem::Instance(tw)->loadingView) << "no overlay over the panel";
        rt::GameObject* spinner = panel->FindChild("Window")->FindChild("Spinner");
        auto spinning = [&] { return spinner && spinner->ActiveInHierarchy(); };
        EXPECT_TRUE(spinning()) << "the box says it is loading";

        // A press on "See the board" opens the picture, even while the list waits.
        tw.Tap(panel->FindChild("Window")->FindChild("SeeScreenshot"));
        tw.Step();
        EXPECT_TRUE(panel->FindChild("ScreenshotView")->ActiveInHierarchy());
        panel->GetComponent<GameOverManager>()->DismissScreenshot();

        tw.Advance(3);
        EXPECT_GE(service->requests, 1);
        EXPECT_TRUE(spinning());
        tw.Advance(5);  // one wait of eight seconds from the panel's opening, not one per request
        EXPECT_FALSE(spinning());
        rt::GameObject* message = panel->FindChild("Window")->FindChild("NoScores");
        EXPECT_TRUE(message->ActiveInHierarchy());
        EXPECT_EQ(message->GetComponent<LocalizedText>()->key, "leaderboard_failed");
        EXPECT_TRUE(tw.LogContains("Top players not loaded: no answer in 8 s"));
        tw.Advance(20);
        EXPECT_FALSE(spinning()) << "the list is asked once per panel";
    }
}

}  // namespace
