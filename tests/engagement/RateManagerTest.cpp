// The rating prompt: when the panel comes, what each answer records per app version, the
// record file and its damage, and the menus' rate button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engagement/rating/RateButton.h"
#include "engagement/rating/RateManager.h"
#include "engagement/rating/RatePanel.h"
#include "runtime/ui/Button.h"
#include "tests/engagement/EngagementTestSupport.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane {
namespace {

using Status = RateManager::RateStatus;

// Drives RateManager through a simulated world in which time passes when a test advances it.
// Manager builds the component with a panel template, RateGame starts the delay, and Answer clicks
// a button on the panel that comes up. The tests then look at the three traces an answer can
// leave: the record file, the opened addresses and the count of panels made. In the record each
// app version maps to a number, 0 for rated and 2 for later.
class RateManagerTest : public ::testing::Test, public testing::EngagementWorld {
protected:
    // Goes up each time the template below builds a panel, so a test can tell a second panel from
    // the first one still showing.
    int panelsMade = 0;

    // A test that needs an earlier record must write the file before calling this. The version and
    // fields are set before the step, so the world moves on with a complete manager.
    RateManager* Manager(const std::string& version = "1.0.5") {
        tw->Device().appVersion = version;
        rt::GameObject* o = tw->CreateObject("Rating");
        auto* m = o->AddComponent<RateManager>();
        m->androidAppUrl = "https://store.test/veltrane";
        // The builder runs when a panel is shown, not here, and writes to the fixture through
        // this. The child names "Now" and "Later" are the ones Answer looks up.
        m->ratePanel = rt::MakeTemplate("RatePanel", [this](rt::GameObject& p) {
            ++panelsMade;
            auto* now = tw->CreateObject("Now", &p)->AddComponent<rt::Button>();
            auto* later = tw->CreateObject("Later", &p)->AddComponent<rt::Button>();
            auto* panel = p.AddComponent<RatePanel>();
            panel->rateNowButton = now;
            panel->rateLaterButton = later;
        });
        tw.Step();
        return m;
    }
    /// Clicks the answer on the panel shown and lets it go.
    void Answer(RateManager* m, const char* button) {
        // A failed ASSERT leaves this helper alone; the calling test carries on after it.
        ASSERT_TRUE(m->activePanel);
        m->activePanel->FindChild(button)->GetComponent<rt::Button>()->Click();
        tw.Step();
        EXPECT_FALSE(m->activePanel) << "the panel goes after an answer";
    }
    // A missing file and an empty one both give "", so tests that care about the difference ask
    // Exists.
    std::string File() { return tw.Data().Read(RateManager::rateHistoryFileName).value_or(""); }
};

TEST_F(RateManagerTest, FreshInstallShowsThePanelFiftySecondsAfterTheTrigger) {
    RateManager* m = Manager();
    EXPECT_EQ(m->rateDelay, 50);
    m->RateGame();
    // The two advances bracket the 50 second delay: nothing at 49.9, the panel at 50.1.
    tw.Advance(49.9);
    EXPECT_FALSE(m->activePanel);
    tw.Advance(0.2);
    ASSERT_TRUE(m->activePanel);
    EXPECT_EQ(m->activePanel->Parent(), tw->FindWithTag("Canvas"));
    EXPECT_TRUE(tw.LogContains("application version  1.0.5  statusCanRate"));
    EXPECT_FALSE(tw.Data().Exists(RateManager::rateHistoryFileName)) << "asking records nothing";
}

TEST_F(RateManagerTest, LaterAsksAgainAtEveryTriggerRatedNeverForThatVersion) {
    RateManager* m = Manager();
    m->RateGame();
    tw.Advance(51);
    Answer(m, "Later");
    EXPECT_EQ(File(), R"({"ratedVersion":{"1.0.5":2}})");
    EXPECT_TRUE(Opened().empty());

    m->RateGame();
    tw.Advance(51);
    EXPECT_TRUE(tw.LogContains("the rate history holds version 1.0.5"));
    Answer(m, "Now");
    // The new answer replaces the 2 stored for this version instead of adding a second entry.
    EXPECT_EQ(File(), R"({"ratedVersion":{"1.0.5":0}})");
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://store.test/veltrane"});
    EXPECT_TRUE(tw.LogContains("SaveRateHistory"));

    m->RateGame();
    tw.Advance(51);
    EXPECT_FALSE(m->activePanel);
    // Still the two panels answered above: the third trigger made none, because this version is
    // now rated.
    EXPECT_EQ(panelsMade, 2);
    EXPECT_EQ(m->PlayerStatus(), Status::Rated);
}

TEST_F(RateManagerTest, TwoTriggersWithinTheDelayShowOnePanel) {
    RateManager* m = Manager();
    m->RateGame();
    tw.Advance(10);
    m->RateGame();
    // This is 51 seconds after the first trigger but 41 after the second, so a repeated trigger
    // must not restart the wait. The further 10 seconds take the second one past its own delay,
    // with the first panel still open.
    tw.Advance(41);
    EXPECT_TRUE(m->activePanel);
    tw.Advance(10);
    EXPECT_EQ(panelsMade, 1);
}

TEST_F(RateManagerTest, ManagerGoneBeforeTheDelayShowsNothing) {
    RateManager* m = Manager();
    m->RateGame();
    tw.Advance(20);
    tw->Destroy(m->Object());
    tw.Advance(40);
    EXPECT_EQ(panelsMade, 0);
    EXPECT_FALSE(RateManager::Instance(tw));
}

TEST_F(RateManagerTest, ARecordOfAnOlderVersionAsksAgainAfterAnUpdate) {
    ASSERT_TRUE(tw.Data().Write(RateManager::rateHistoryFileName, R"({"ratedVersion":{"1.0.4":0}})"));
    RateManager* m = Manager("1.0.5");
    EXPECT_EQ(m->PlayerStatus(), Status::CanRate);
    m->RateGame();
    tw.Advance(51);
    Answer(m, "Later");
    EXPECT_EQ(File(), R"({"ratedVersion":{"1.0.4":0,"1.0.5":2}})") << "the older answer is kept";
}

TEST_F(RateManagerTest, ADamagedRecordIsKeptAsideAndCountsAsEmpty) {
    veltrane::testlog::ExpectLoggedError("rateHistory.hst");
    veltrane::testlog::ExpectLoggedError("is not a known status");
    const std::vector<std::string> damaged = {"{\"ratedVersion\":{\"1.0.5\":0", "[1,2]", "{\"ratedVersion\":7}", ""};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(tw.Data().Write(RateManager::rateHistoryFileName, text));
        RateManager* m = Manager();
        EXPECT_EQ(m->PlayerStatus(), Status::CanRate);
        EXPECT_TRUE(tw.LogContains("/rateHistory.hst is damaged"));
        ASSERT_FALSE(tw.Data().DamagedCopies(RateManager::rateHistoryFileName).empty());
        EXPECT_EQ(tw.Data().Read(tw.Data().DamagedCopies(RateManager::rateHistoryFileName).back()), text);
        EXPECT_FALSE(tw.Data().Exists(RateManager::rateHistoryFileName));
        tw->DestroyImmediate(m->Object());
    }
    // An unknown status is left out; the rest of the record stands.
    ASSERT_TRUE(tw.Data().Write(RateManager::rateHistoryFileName, R"({"ratedVersion":{"1.0.4":"x","1.0.5":0}})"));
    RateManager* m = Manager();
    EXPECT_EQ(m->PlayerStatus(), Status::Rated);
    EXPECT_EQ(m->rateHistory.ratedVersion.size(), 1u);
    // What is left out would be lost at the next answer: the file is kept as it was.
    EXPECT_EQ(tw.Data().Read(tw.Data().DamagedCopies(RateManager::rateHistoryFileName).back()),
              R"({"ratedVersion":{"1.0.4":"x","1.0.5":0}})");
}

TEST_F(RateManagerTest, RateButtonOpensTheStorePageAndLeavesTheRecordAlone) {
    // The return value isn't needed, but the manager is: the address the button opens is the
    // androidAppUrl set there.
    Manager();
    rt::GameObject* o = tw->CreateObject("RateUs");
    auto* button = o->AddComponent<rt::Button>();
    o->AddComponent<RateButton>();
    tw.Step();
    button->Click();
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://store.test/veltrane"});
    EXPECT_EQ(Events(), std::vector<std::string>{"Rate"});
    EXPECT_FALSE(tw.Data().Exists(RateManager::rateHistoryFileName));
}

}  // namespace
}  // namespace veltrane
