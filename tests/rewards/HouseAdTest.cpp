// The house-ad provider: loading, failing without a video, and a spot (its animation or the
// how-to-play video) that pays only when it ran to its end and reports its close in every case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/navigation/BackKeyButton.h"
#include "rewards/ads/HouseAdService.h"
#include "rewards/ads/HouseAdSpot.h"
#include "runtime/VideoPlayer.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane::ads {
namespace {

// Writes every event of the service into one list of strings, so a single comparison checks which
// events came, how often and in what order.
struct HouseAdFixture : ::testing::Test {
    rt::TestWorld tw;
    HouseAdService* service = nullptr;
    std::vector<std::string> events;
    // Declared last and so destroyed first: the handlers are gone before the list they write to
    // and before the world.
    std::vector<rt::Subscription> subs;

    void SetUp() override { Make({}); }
    void Make(HouseAdOptions options) {
        auto* obj = tw->CreateObject("Ads");
        // Marked to survive because some tests change the screen, and the service has to outlast
        // that.
        obj->MarkSurvive();
        service = obj->AddComponent<HouseAdService>();
        service->options = options;
        IRewardedVideo& video = service->RewardedVideo();
        subs.push_back(video.loaded.Subscribe([this] { events.push_back("loaded"); }));
        subs.push_back(video.failedToLoad.Subscribe([this](const std::string& m) { events.push_back("failed:" + m); }));
        subs.push_back(video.opening.Subscribe([this] { events.push_back("opening"); }));
        subs.push_back(video.started.Subscribe([this] { events.push_back("started"); }));
        // The amount is cut to a whole number, so one rotation is recorded as
        // "rewarded:rotations:1".
        subs.push_back(video.rewarded.Subscribe(
            [this](const Reward& r) { events.push_back("rewarded:" + r.type + ":" + std::to_string(int(r.amount))); }));
        subs.push_back(video.closed.Subscribe([this] { events.push_back("closed"); }));
        subs.push_back(video.leftApplication.Subscribe([this] { events.push_back("left"); }));
    }
    void LoadAndWait() {
        // Must come before Load(), which otherwise fails, as a test further down shows.
        service->Initialize("app");
        service->Load(AdRequest{}, "unit");
        // The time is read from the options at this point, so a test may change them before
        // calling this helper.
        tw.Advance(service->options.loadSeconds + 0.1);
    }
    void ClickClose() {
        rt::GameObject* spot = service->Spot();
        ASSERT_NE(spot, nullptr);
        spot->FindChild("Close")->GetComponent<rt::Button>()->Click();
        tw.Step();
    }
};

TEST_F(HouseAdFixture, ASpotWatchedToTheEndPaysThenClosesOnTheCloseButton) {
    EXPECT_FALSE(service->IsLoaded());
    LoadAndWait();
    ASSERT_TRUE(service->IsLoaded());
    service->Show();
    EXPECT_FALSE(service->IsLoaded()) << "a shown spot is used up";
    rt::GameObject* spot = service->Spot();
    ASSERT_NE(spot, nullptr);
    // With no parent and marked to survive, the spot does not depend on the screen it was opened
    // over.
    EXPECT_EQ(spot->Parent(), nullptr);
    EXPECT_TRUE(spot->Survives());
    tw.Step();
    EXPECT_EQ(tw->Pointer().HitTest({540, 300}), spot) << "the spot takes every touch";

    auto* countdown = spot->FindChild("Countdown")->GetComponent<rt::Text>();
    EXPECT_EQ(countdown->text, "video_countdown") << "keys are shown as they are without a lookup";
    // Stops 0.5 s before the end; the 0.6 s that follow go 0.1 s past it, so the reward has to
    // fall between the two checks.
    tw.Advance(service->options.spotSeconds - 0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "started"}));
    tw.Advance(0.6);
    EXPECT_EQ(events.back(), "rewarded:rotations:1");
    EXPECT_NE(service->Spot(), nullptr) << "the player closes it";

    ClickClose();
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(service->Spot(), nullptr);
    EXPECT_EQ(tw->FindByName("HouseAdSpot"), nullptr);
    // Neither the reward nor the close makes another spot ready; that takes a new Load().
    EXPECT_FALSE(service->IsLoaded());
}

TEST_F(HouseAdFixture, ASpotWithTheHowToVideoPlaysItInPlaceOfTheCellsAndPaysTheSame) {
    // Changed before the load and the show, so the spot is built with the video and without the
    // board of the animation.
    service->options.videoPath = "howto.webm";
    LoadAndWait();
    service->Show();
    tw.Step(2);
    rt::GameObject* spot = service->Spot();
    EXPECT_EQ(spot->FindChild("Board"), nullptr);
    auto* video = spot->FindChild("Video")->GetComponent<rt::VideoPlayer>();
    EXPECT_TRUE(video->IsPlaying());
    tw.Advance(service->options.spotSeconds);
    // The same events in the same order, with the same amount, as for a spot with the animation.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "started", "rewarded:rotations:1"}));
    ClickClose();
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(HouseAdFixture, ASpotClosedEarlyPaysNothingWhicheverWayItIsClosed) {
    // The close button, and the back key over a game screen whose home button also answers it.
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        // Both passes share one service and one list, so the first pass's events must go. The
        // second pass also shows that a spot closed early does not stop the next one from loading.
        events.clear();
        tw->RegisterScreen("Game", [](rt::World& w) {
            rt::GameObject* home = w.CreateObject("Home", w.CreateObject("Canvas"));
            home->AddComponent<rt::Button>();
            home->AddComponent<BackKeyButton>();
        });
        tw->LoadScreenNow("Game");
        LoadAndWait();
        service->Show();
        // Half the length is well before the reward, whatever the options say.
        tw.Advance(service->options.spotSeconds / 2);
        if (backKey) {
            BackKeyButton::HandleBack(tw.world());
            tw.Step();
            EXPECT_EQ(tw->ActiveScreenName(), "Game") << "the back key closes the spot, not the screen";
        } else {
            ClickClose();
        }
        EXPECT_EQ(service->Spot(), nullptr);
        // A further full length shows that nothing is paid after the close.
        tw.Advance(service->options.spotSeconds);
        EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "started", "closed"}));
    }
}

TEST_F(HouseAdFixture, AfterTheRewardTheCloseHintClosesTheSpot) {
    LoadAndWait();
    service->Show();
    rt::GameObject* hint = service->Spot()->FindChild("Hint");
    tw.Advance(1);
    // The same click is made twice, before the end and after it, and only the second may close the
    // spot.
    hint->GetComponent<rt::Button>()->Click();
    tw.Step();
    EXPECT_NE(service->Spot(), nullptr) << "before the end the hint is a warning, not a control";
    tw.Advance(service->options.spotSeconds);
    hint->GetComponent<rt::Button>()->Click();
    tw.Step();
    EXPECT_EQ(service->Spot(), nullptr);
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(HouseAdFixture, TheCountdownShowsTheSecondsLeft) {
    // Other keys come back unchanged, which lets the last check recognise "video_reward" by its
    // key.
    service->options.localize = [](const std::string& key) {
        return key == "video_countdown" ? std::string("Reward in {0} s") : key;
    };
    service->options.spotSeconds = 3;
    LoadAndWait();
    service->Show();
    tw.Step();
    auto* countdown = service->Spot()->FindChild("Countdown")->GetComponent<rt::Text>();
    EXPECT_EQ(countdown->text, "Reward in 3 s");
    tw.Advance(1.0);
    EXPECT_EQ(countdown->text, "Reward in 2 s");
    // 1.0 + 2.1 = 3.1 s is past the 3 s set above, so the text has changed from counting to
    // announcing the reward.
    tw.Advance(2.1);
    EXPECT_EQ(countdown->text, "video_reward");
}

TEST_F(HouseAdFixture, WithoutAVideoEveryLoadFails) {
    veltrane::testlog::ExpectLoggedError("nothing loaded to show");
    HouseAdOptions none;
    none.noVideo = true;
    service->options = none;
    LoadAndWait();
    EXPECT_FALSE(service->IsLoaded());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("failed:", 0), 0u);
    service->Show();
    EXPECT_EQ(service->Spot(), nullptr);
    EXPECT_TRUE(tw.LogContains("nothing loaded"));
}

TEST_F(HouseAdFixture, ALoadBeforeInitialisingFailsAndRequestsAreKept) {
    AdRequest request;
    request.AddExtra("npa", "1");
    // Called directly because LoadAndWait() would initialise the service first.
    service->Load(request, "unit");
    tw.Advance(1);
    EXPECT_FALSE(service->IsLoaded());
    // The request is recorded even though its load fails, together with its extras.
    ASSERT_EQ(service->requests.size(), 1u);
    EXPECT_TRUE(service->requests[0].HasExtra("npa", "1"));
    // at() throws on an empty list, so an absent event fails the test instead of reading past the
    // end.
    EXPECT_EQ(events.at(0).rfind("failed:", 0), 0u);
}

TEST_F(HouseAdFixture, ALoadAskedWhileShowingFollowsTheClose) {
    LoadAndWait();
    service->Show();
    // Asked while the spot is open. The state must still be Showing a second later, so the request
    // may not disturb the running spot.
    service->Load(AdRequest{}, "unit");
    tw.Advance(1);
    EXPECT_EQ(service->GetState(), HouseAdService::State::Showing);
    ClickClose();
    tw.Advance(service->options.loadSeconds + 0.1);
    // Load() was not called again after the close, so the earlier request must have been carried
    // out then.
    EXPECT_TRUE(service->IsLoaded());
}

TEST_F(HouseAdFixture, TheAnimationKeepsItsCellsOnTheBoardAndSurvivesAScreenChange) {
    tw->RegisterScreen("Other", [](rt::World& w) { w.CreateObject("Canvas"); });
    LoadAndWait();
    service->Show();
    tw.Advance(2);
    tw->LoadScreen("Other");
    tw.Advance(service->options.spotSeconds);
    // By now 2 s and the full length have passed, so the spot has outlived both the screen change
    // and its own end.
    ASSERT_NE(service->Spot(), nullptr);
    rt::GameObject* board = service->Spot()->FindChild("Board");
    int cells = 0;
    for (rt::GameObject* c : board->Children()) {
        // The board may hold other children, which have no number to check.
        if (c->Name() != "Cell") continue;
        ++cells;
        // stoi throws if the text does not start with a number, which fails the test as well.
        const int value = std::stoi(c->Child(0)->GetComponent<rt::Text>()->text);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 9);
    }
    // Without this check a board with no cells would pass the loop unnoticed.
    EXPECT_GT(cells, 0);
    EXPECT_EQ(events.back(), "rewarded:rotations:1");
}

}  // namespace
}  // namespace veltrane::ads
