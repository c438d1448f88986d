// Rotations paid by the rewarded video: the count, the reward, the requests, the counter on
// the game screen and the panel offering a video.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "presentation/panels/MessagePanel.h"
#include "presentation/panels/RotationLeftDisplay.h"
#include "rewards/DealManager.h"
#include "rewards/RotationAllowance.h"
#include "rewards/TestRotationCount.h"
#include "rewards/ads/HouseAdService.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizationManager.h"

namespace veltrane {
namespace {

struct DealFixture : ::testing::Test {
    rt::TestWorld tw;
    DealManager* deals = nullptr;
    rt::GameObject* canvas = nullptr;

    void SetUp() override {
        ads::HouseAdService::Defaults(tw.world()).rewardAmount = 7;  // the game pays 3 whatever is reported
        ads::HouseAdService::Defaults(tw.world()).rewardType = "coins";
        tw->CreateObject("Localization")->AddComponent<LocalizationManager>();
        // Counted from none, so every paid rotation shows.
        RotationAllowance::Of(tw.world()).startingRotations = 0;
        deals = tw->CreateObject("DealManager")->AddComponent<DealManager>();
        canvas = tw->CreateObject("Canvas");
        canvas->SetTag("Canvas");
        canvas->SetLocalPosition({540, 960, 0});
        tw.Step();
    }

    ads::HouseAdService* House() { return deals->Object()->GetComponent<ads::HouseAdService>(); }
    void StartAndLoad(bool consent = true) {
        deals->StartAds(consent);
        WaitForLoad();
    }
    // The extra 0.05 s carries the clock past the end of the load, so a video is ready, or has
    // failed, on return.
    void WaitForLoad() { tw.Advance(ads::HouseAdService::Defaults(tw.world()).loadSeconds + 0.05); }
    void CloseSpot() {
        // A failed ASSERT leaves this helper only: the test is marked as failed but its remaining
        // lines still run.
        ASSERT_NE(House()->Spot(), nullptr);
        House()->Spot()->FindChild("Close")->GetComponent<rt::Button>()->Click();
        tw.Step();
    }
    // The first request, a video shown and closed, and the request that follows the close.
    const std::vector<ads::AdRequest>& RequestsAroundOneVideo(bool consent) {
        StartAndLoad(consent);
        deals->ShowRewardedVideo();
        tw.Advance(1);
        CloseSpot();
        WaitForLoad();
        // The list belongs to the service, so the reference holds only as long as that component
        // lives.
        return House()->requests;
    }
    // Watches the counter while steps run; returns how far its badge turned, in degrees.
    double TurnDuring(RotationLeftDisplay* display, double seconds) {
        // Adds up the change of each frame, because a full turn ends where it began and comparing
        // only the first and last angles could show nothing.
        double travelled = 0;
        float last = display->Object()->LocalRotation();
        const double end = tw->Time() + seconds;
        // Time moves in whole frames, so the watch may run slightly past the seconds asked for.
        while (tw->Time() < end) {
            tw.Step();
            const float now = display->Object()->LocalRotation();
            travelled += std::fabs(now - last);
            last = now;
        }
        return travelled;
    }
};

TEST_F(DealFixture, AWatchedVideoPaysThreeAndTheCounterSpinsOnce) {
    RotationLeftDisplay* display = MakeRotationLeftDisplay(canvas, {0, 800});
    tw.Step();
    EXPECT_EQ(display->countText->text, "0");
    EXPECT_EQ(display->countText->color, display->inactiveColor);

    StartAndLoad();
    EXPECT_TRUE(tw.LogContains("starting ads"));
    EXPECT_TRUE(tw.LogContains("HandleRewardBasedVideoLoaded event received"));
    ASSERT_TRUE(deals->IsRewardVideoReady());
    deals->ShowRewardedVideo();
    // Stops 0.2 s short of the end, where nothing may be paid yet; the two seconds watched next
    // take in the moment of the reward.
    tw.Advance(ads::HouseAdService::Defaults(tw.world()).spotSeconds - 0.2);
    EXPECT_EQ(deals->rotationLeft, 0);
    // The reward comes while the spot still covers the screen: the spin waits for it to close.
    EXPECT_EQ(TurnDuring(display, 2.0), 0);
    EXPECT_TRUE(tw.LogContains("HandleRewardBasedVideoOpened event received"));
    EXPECT_TRUE(tw.LogContains("HandleRewardBasedVideoStarted event received"));
    EXPECT_TRUE(tw.LogContains("HandleRewardBasedVideoRewarded event received for 7 coins"));
    EXPECT_EQ(deals->rotationLeft, 3);
    EXPECT_EQ(display->countText->text, "3");
    EXPECT_EQ(display->countText->color, display->activeColor);

    CloseSpot();
    EXPECT_NEAR(TurnDuring(display, 1.5), 360, 0.5) << "one turn, in sight, once the spot is gone";
    // A finished turn may leave the angle at 0, 360 or -360; fabs and fmod bring all three to 0.
    EXPECT_NEAR(std::fmod(std::fabs(display->Object()->LocalRotation()), 360.0), 0, 0.01);
    // The number has a rotation of its own, so it is checked apart from the badge: both must come
    // to rest upright.
    EXPECT_NEAR(std::fmod(std::fabs(display->countText->Object()->LocalRotation()), 360.0), 0, 0.01);
    EXPECT_TRUE(tw.LogContains("HandleRewardBasedVideoClosed event received"));
    // One request came from the start and one from the close.
    EXPECT_EQ(House()->requests.size(), 2u) << "the closed video asks for the next one";
    WaitForLoad();
    EXPECT_TRUE(deals->IsRewardVideoReady());
    // Loading the next video must not pay anything by itself.
    EXPECT_EQ(deals->rotationLeft, 3);
}

TEST_F(DealFixture, TheSpinIsOneFullTurnAndADecreaseDoesNotSpin) {
    RotationLeftDisplay* display = MakeRotationLeftDisplay(canvas, {0, 800});
    tw.Step();
    // A rise from 0 to 3 still gives one turn, not three: the spin answers the rise, not its size.
    deals->RotationCountChanged(3);
    EXPECT_NEAR(TurnDuring(display, 1.5), 360, 0.5);
    deals->RotationCountChanged(-1);
    EXPECT_EQ(TurnDuring(display, 1.5), 0);
    EXPECT_EQ(display->countText->text, "2");
    // Back from 2 to 3. A full 360 is expected again, so the second turn may not be cut short by
    // the angle the first one left.
    deals->RotationCountChanged(1);
    EXPECT_NEAR(TurnDuring(display, 1.5), 360, 0.5) << "every rise turns again from rest";
}

TEST_F(DealFixture, ASpotClosedEarlyPaysNothingAndANewOneIsRequested) {
    StartAndLoad();
    deals->ShowRewardedVideo();
    tw.Advance(1);
    CloseSpot();
    // Waiting for the whole length of the spot shows that no reward arrives late. It also gives
    // the second request time to load, which the last check needs.
    tw.Advance(ads::HouseAdService::Defaults(tw.world()).spotSeconds);
    EXPECT_EQ(deals->rotationLeft, 0);
    // The text stops before the amount, so a reward of any size or type would be found.
    EXPECT_FALSE(tw.LogContains("HandleRewardBasedVideoRewarded"));
    EXPECT_EQ(House()->requests.size(), 2u);
    EXPECT_TRUE(deals->IsRewardVideoReady());
}

TEST_F(DealFixture, TwoTurnedPiecesOnTheLastRotationGoBelowZero) {
    RotationLeftDisplay* display = MakeRotationLeftDisplay(canvas, {0, 800});
    deals->RotationCountChanged(1);
    tw.Step();
    deals->RotationCountChanged(-1);
    deals->RotationCountChanged(-1);
    // 1 - 1 - 1 = -1: the count is not held at zero, and the display shows the negative number in
    // its inactive colour.
    EXPECT_EQ(deals->rotationLeft, -1);
    EXPECT_EQ(display->countText->text, "-1");
    EXPECT_EQ(display->countText->color, display->inactiveColor);

    StartAndLoad();
    deals->ShowRewardedVideo();
    tw.Advance(ads::HouseAdService::Defaults(tw.world()).spotSeconds + 0.05);
    // -1 + 3 = 2: the payment is added to the count and does not reset it to 3.
    EXPECT_EQ(deals->rotationLeft, 2);
}

TEST_F(DealFixture, WithoutConsentEveryRequestIsNonPersonalised) {
    const auto& requests = RequestsAroundOneVideo(false);
    // Asserted before the loop, which would pass without checking anything if the list were empty.
    ASSERT_EQ(requests.size(), 2u);
    // Comparing the whole map also catches an unexpected key beside "npa".
    for (const auto& r : requests) EXPECT_EQ(r.extras, (std::map<std::string, std::string>{{"npa", "1"}}));
}

TEST_F(DealFixture, WithConsentRequestsCarryNoExtra) {
    const auto& requests = RequestsAroundOneVideo(true);
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) EXPECT_TRUE(r.extras.empty());
}

TEST_F(DealFixture, StartingTwiceStillPaysEachVideoOnce) {
    StartAndLoad(false);
    // Comes while a video is already loaded. If this second start subscribed to the reward again,
    // the one video below would pay 6.
    deals->StartAds(true);
    EXPECT_EQ(House()->requests.size(), 1u) << "a loaded video is kept";
    deals->ShowRewardedVideo();
    tw.Advance(ads::HouseAdService::Defaults(tw.world()).spotSeconds + 0.05);
    EXPECT_EQ(deals->rotationLeft, 3);
    // The later answer replaces the first one, although no new request is sent for it.
    EXPECT_TRUE(deals->consentStatus);
}

TEST_F(DealFixture, WithoutAVideoThePanelSaysSoAndNothingShows) {
    ads::HouseAdService::Defaults(tw.world()).noVideo = true;
    StartAndLoad();
    EXPECT_TRUE(tw.LogContains("HandleRewardBasedVideoFailedToLoad event received with message: "));
    EXPECT_FALSE(deals->IsRewardVideoReady());
    deals->ShowRewardedVideo();
    EXPECT_TRUE(tw.LogContains("rewardBasedVideo not ready"));
    EXPECT_EQ(House()->Spot(), nullptr);

    rt::GameObject* panel = tw->Instantiate(MessagePanelTemplate(), canvas);
    tw.Step();
    auto* message = panel->GetComponent<MessagePanel>();
    EXPECT_EQ(message->text->text, LocalizationManager::Instance(tw)->GetLocalizedValue("noVideo"));
    EXPECT_FALSE(message->button->interactable);
    message->button->Click();
    EXPECT_EQ(House()->Spot(), nullptr);
}

TEST_F(DealFixture, WithAVideoThePanelOffersItAndItsButtonPlaysIt) {
    StartAndLoad();
    rt::GameObject* panel = tw->Instantiate(MessagePanelTemplate(), canvas);
    tw.Step();
    auto* message = panel->GetComponent<MessagePanel>();
    EXPECT_EQ(message->text->text, LocalizationManager::Instance(tw)->GetLocalizedValue("rotation_is_not_enabled"));
    ASSERT_TRUE(message->button->interactable);
    message->button->Click();
    EXPECT_NE(House()->Spot(), nullptr);
    tw.Advance(1);
    EXPECT_EQ(tw->FindByName("MessagePanel"), nullptr) << "the panel leaves once the video plays";
}

TEST_F(DealFixture, ACounterBuiltLaterSpinsWhenItFirstShowsACount) {
    // The count rises before the counter exists, so the counter cannot have heard of the change
    // and has to pick up the 3 by itself.
    deals->RotationCountChanged(3);
    RotationLeftDisplay* display = MakeRotationLeftDisplay(canvas, {0, 800});
    EXPECT_NEAR(TurnDuring(display, 1.5), 360, 0.5);
    EXPECT_EQ(display->countText->text, "3");

    // Hidden and shown again, it still follows the count.
    display->Object()->SetActive(false);
    // 3 - 2 = 1 while hidden: the text has to be right as soon as the object is active again,
    // before any frame runs.
    deals->RotationCountChanged(-2);
    display->Object()->SetActive(true);
    EXPECT_EQ(display->countText->text, "1");
    // One more change after the return shows that the counter is listening again and not just
    // refreshed once.
    deals->RotationCountChanged(-1);
    EXPECT_EQ(display->countText->text, "0");
}

TEST(DealManagerStart, TheRunStartsWithItsAllowanceAndADuplicateKeepsTheCount) {
    rt::TestWorld tw;
    RotationAllowance::Of(tw.world()).startingRotations = 5;
    DealManager* deals = tw->CreateObject("DealManager")->AddComponent<DealManager>();
    tw.Step();
    EXPECT_EQ(deals->rotationLeft, 5);
    deals->RotationCountChanged(-2);
    tw->CreateObject("Again")->AddComponent<DealManager>();  // a later screen's copy
    tw.Step();
    EXPECT_EQ(DealManager::Instance(tw).Get(), deals);
    EXPECT_EQ(deals->rotationLeft, 3) << "the allowance is given once per run, not per screen";
}

TEST_F(DealFixture, TheTestControlChangesTheCount) {
    auto* obj = tw->CreateObject("TestRotationCount", canvas);
    obj->AddComponent<rt::Button>();
    obj->AddComponent<TestRotationCount>()->change = 5;
    // Lets the button and the control start before the click; the change of 5 is set by then.
    tw.Step();
    obj->GetComponent<rt::Button>()->Click();
    EXPECT_EQ(deals->rotationLeft, 5);
}

}  // namespace
}  // namespace veltrane
