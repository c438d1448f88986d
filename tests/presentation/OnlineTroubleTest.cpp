// The game with a broken or hostile online service: a clear log line, a message with a way
// on (never a stuck overlay), the game plays on, and nothing saved is lost.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/screens/LoginScreen.h"
#include "app/screens/MainMenuScreen.h"
#include "app/screens/Screens.h"
#include "presentation/loading/LoadingViewItem.h"
#include "profile/LoginManager.h"
#include "profile/StartupManager.h"
#include "profile/cloud/CloudServices.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/TextInput.h"
#include "tests/profile/StubHttpServer.h"
#include "tests/support/LoggedErrors.h"

namespace {

using namespace veltrane;
using cloud::testing::StubAnswer;
using cloud::testing::StubHttpServer;
using cloud::testing::StubRequest;

struct TroubleFixture : ::testing::Test {
    rt::TestWorld tw;
    void Start(const std::string& url) {
        cloud::CloudServices::CommandLineService(tw) = url;
        tw->Device().language = "en_GB.UTF-8";
        screens::RegisterScreens(tw.world());
        screens::StartGame(tw.world());
    }
    /// Real time passes for the worker's answers; the frames keep coming meanwhile.
    bool StepUntil(const std::function<bool()>& pred, double seconds = 5) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until) return false;
            tw.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool OverlayShown() {
        LoadingViewItem* l = LoadingViewItem::Instance(tw).Get();
        return l && l->loadingView;
    }
};

TEST_F(TroubleFixture, AnUnreachableServiceOffersARetryAndOfflinePlayWithTheSavedRecord) {
    veltrane::testlog::ExpectLoggedError("Cloud services are not ready");
    tw.Data().Write(LoginManager::localUserFileName,
                    R"({"userID":"u1","displayName":"Ann","highScore":{"Easy":1250},"achievements":{}})");
    int port;
    {
        StubHttpServer gone([](const StubRequest&) { return StubAnswer{}; });
        port = std::stoi(gone.Url().substr(gone.Url().rfind(':') + 1));
    }
    Start("http://127.0.0.1:" + std::to_string(port));
    rt::GameObject* problem = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (problem = tw->FindByName("StartupProblem")) && problem->ActiveSelf(); }));
    EXPECT_TRUE(tw.LogContains("Cloud services are not ready"));
    EXPECT_FALSE(OverlayShown());

    tw->FindByName("Retry")->GetComponent<rt::Button>()->Click();  // still away: the notice again
    EXPECT_FALSE(problem->ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return problem->ActiveSelf(); }));

    tw->FindByName("Offline")->GetComponent<rt::Button>()->Click();
    ASSERT_TRUE(StepUntil([&] { return tw->ActiveScreenName() == screens::kLoginScreen; }));
    ASSERT_TRUE(StepUntil([&] { return tw->FindByName("ConsentPanel") != nullptr; }));
    EXPECT_EQ(LoginManager::Instance(tw)->localUser->highScore[Difficulty::Easy], 1250);
    EXPECT_NE(tw.Data().Read(LoginManager::localUserFileName)->find("\"Easy\":1250"), std::string::npos);
}

TEST_F(TroubleFixture, AFailedSignInSaysSoAndGivesTheButtonBack) {
    veltrane::testlog::ExpectLoggedError("SignInAnonymously Failed");
    std::atomic<int> signUps{0};
    StubHttpServer broken([&](const StubRequest& r) {
        if (r.Path() == "/v1/accounts:signUp") {
            ++signUps;
            return StubAnswer{500, R"({"error":"boom"})"};
        }
        return StubAnswer{200, "null"};
    });
    Start(broken.Url());
    ASSERT_TRUE(StepUntil([&] { return tw->ActiveScreenName() == screens::kLoginScreen; }));
    tw.Step(2);
    tw->FindByName("NameField")->GetComponent<rt::TextInput>()->Type("Ann");
    tw.Step();
    auto* signIn = tw->FindByName("SignIn")->GetComponent<rt::Button>();
    signIn->Click();
    EXPECT_FALSE(signIn->Enabled());
    rt::GameObject* failed = tw->FindByName("Failed", true);
    ASSERT_TRUE(failed);
    ASSERT_TRUE(StepUntil([&] { return failed->ActiveSelf(); }));
    EXPECT_TRUE(signIn->Enabled());
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(tw.LogContains("HTTP 500: boom"));
    EXPECT_EQ(LoginManager::Instance(tw)->loginStatus, LoginStatus::Default);
    signIn->Click();  // a second try is one more request, no more
    ASSERT_TRUE(StepUntil([&] { return signUps == 2 && failed->ActiveSelf(); }));
}

}  // namespace
