// The cloud manager: one surviving instance whose queue runs completions at the next frame,
// and the start-up sign-in through it.
#include <gtest/gtest.h>

#include <thread>

#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "profile/cloud/LocalCloudBackend.h"
#include "runtime/GameObject.h"
#include "runtime/headless/TestWorld.h"

namespace veltrane::cloud {
namespace {

TEST(MainLoopQueue, RunsPostsFromAnyThreadOnlyWhenDrained) {
    MainLoopQueue queue;
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) queue.Post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    queue.Post([&] { queue.Post([&] { ran.push_back(-1); }); });  // posted while draining: next drain
    queue.Drain();
    ASSERT_EQ(ran.size(), 100u);
    EXPECT_EQ(ran[99], 99);
    queue.Drain();
    EXPECT_EQ(ran.back(), -1);
}

TEST(CloudServices, CompletionsRunAtTheNextFrameAndTheManagerSurvives) {
    rt::TestWorld tw;
    tw->RegisterScreen("Next", [](rt::World&) {});
    auto* services = tw->CreateObject("Cloud")->AddComponent<CloudServices>();
    tw->CreateObject("Cloud2")->AddComponent<CloudServices>();
    tw.Step();
    ASSERT_EQ(CloudServices::Instance(tw).Get(), services);

    bool ready = false, written = false;
    services->Backend().CheckReady([&](const CloudResult<Nothing>& r) { ready = r.Completed(); });
    services->Backend().SetValue(services->Backend().Child("version").Child("android"), "1.0",
                                 [&](const CloudResult<Nothing>& r) { written = r.Completed(); });
    EXPECT_FALSE(ready);
    EXPECT_FALSE(written);
    tw->LoadScreenNow("Next");
    tw.Step();
    EXPECT_TRUE(ready);
    EXPECT_TRUE(written);
    EXPECT_EQ(CloudServices::Instance(tw).Get(), services);
}

TEST(CloudServices, SignInLocallyCreatesThenReusesTheAccount) {
    rt::TestWorld keeper;  // owns the data folder across the two runs below
    rt::TestWorld::Options options;
    options.dataDir = keeper.DataDir();
    std::string id;
    {
        rt::TestWorld tw(options);
        tw->CreateObject("Cloud")->AddComponent<CloudServices>();
        auto* lm = tw->CreateObject("Login")->AddComponent<LoginManager>();
        tw.Step();

        std::optional<bool> result;
        lm->SignInLocally([&](bool ok) { result = ok; });
        EXPECT_FALSE(result);  // the sign-in completes on the main loop
        tw.Step();
        ASSERT_EQ(result, true);
        ASSERT_TRUE(lm->user && lm->localUser);
        EXPECT_EQ(lm->localUser->userID, lm->user->userId);
        EXPECT_EQ(lm->localUser->displayName, "");
        id = lm->user->userId;
        lm->UpdateHighScore(Difficulty::Hard, 77);
    }
    // The next run: the kept account is taken at once, without a new sign-in.
    rt::TestWorld tw(options);
    tw->CreateObject("Cloud")->AddComponent<CloudServices>();
    auto* lm = tw->CreateObject("Login")->AddComponent<LoginManager>();
    ASSERT_EQ(LoginManager::Instance(tw).Get(), lm);
    std::optional<bool> result;
    lm->SignInLocally([&](bool ok) { result = ok; });
    EXPECT_EQ(result, true);
    EXPECT_EQ(lm->user->userId, id);
    EXPECT_EQ(lm->localUser->highScore.at(Difficulty::Hard), 77);
}

}  // namespace
}  // namespace veltrane::cloud
