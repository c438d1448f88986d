// The panel's online side: a signed-in player's new best goes to the leaderboard before the
// top-players list is asked for; without a new best the list is asked for at once; without
// an account nothing goes online.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/flow/GameHolder.h"
#include "presentation/gameover/GameOverManager.h"
#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "profile/cloud/LocalCloudBackend.h"
#include "profile/leaderboard/UnsentBestsSender.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizationManager.h"
#include "tests/support/LoggedErrors.h"

namespace {

using namespace veltrane;

/// The local service, but every write fails as if the server were away until `away` is cleared.
class AwayWrites : public cloud::LocalCloudBackend {
public:
    using LocalCloudBackend::LocalCloudBackend;
    bool away = true;

protected:
    void DoSetJson(const cloud::DatabaseReference& ref, nlohmann::json value,
                   cloud::Completion<cloud::Nothing> done) override {
        if (away) return Fail(std::move(done), "write " + ref.PathText() + " failed: Couldn't connect to server");
        LocalCloudBackend::DoSetJson(ref, std::move(value), std::move(done));
    }
};

struct GameOverManagerTest : ::testing::Test {
    rt::TestWorld tw;
    GameOverManager* manager = nullptr;
    std::vector<Difficulty> asked;

    void SetUp() override {
        tw->BeginBuild();
        tw->CreateObject("Holder")->AddComponent<GameHolder>()->difficulty = Difficulty::Hard;
        tw->CreateObject("Cloud")->AddComponent<cloud::CloudServices>();
        tw->CreateObject("Login")->AddComponent<LoginManager>();
        rt::GameObject* panel = tw->CreateObject("GameOverPanel");
        manager = panel->AddComponent<GameOverManager>();
        manager->prepareLeaderBoard = [this](Difficulty d) { asked.push_back(d); };
        tw->EndBuild();
    }
    void SignIn() {
        bool done = false;
        LoginManager::Instance(tw)->SignInLocally([&](bool) { done = true; });
        ASSERT_TRUE(tw.StepUntil([&] { return done; }, 2));
    }
    std::optional<nlohmann::json> Entry(const std::string& board = "leaderBoardHardNew") {
        std::optional<nlohmann::json> got;
        const auto& id = LoginManager::Instance(tw)->user->userId;
        cloud::CloudServices::Instance(tw)->Backend().GetValue(cloud::DatabaseReference().ChildPath(board).Child(id),
                                                               [&](const cloud::CloudResult<cloud::DataSnapshot>& r) {
                                                                   if (r.Completed() && r.value.Exists())
                                                                       got = r.value.value;
                                                               });
        tw.StepUntil([&] { return got.has_value(); }, 0.5);
        return got;
    }
};

TEST_F(GameOverManagerTest, NewBestIsPublishedThenTheListIsAskedFor) {
    SignIn();
    manager->InitiateGameOver(1250, true, "");
    EXPECT_EQ(tw.Prefs().GetString("deviceBestScoreHardNew"), "1250");
    EXPECT_FALSE(manager->seeButton);  // none authored: nothing to switch
    ASSERT_TRUE(tw.StepUntil([&] { return !asked.empty(); }, 2));
    EXPECT_EQ(asked, std::vector<Difficulty>{Difficulty::Hard});
    const auto entry = Entry();
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ((*entry)["score"], 1250);
    EXPECT_EQ((*entry)["userID"], LoginManager::Instance(tw)->user->userId);
    EXPECT_TRUE((*entry)["scoreTime"].is_string());
    tw.Step(3);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(GameOverManagerTest, ADailysBestGoesToItsDaysBoardAndItsShareNamesTheDay) {
    SignIn();
    GameHolder::Instance(tw)->difficulty = Difficulty::Normal;
    GameHolder::Instance(tw)->daily = CalendarDay{2026, 12, 24};
    manager->InitiateGameOver(640, true, tw.DataDir() + "/shot.png");
    ASSERT_TRUE(tw.StepUntil([&] { return !asked.empty(); }, 2));
    const auto entry = Entry("leaderBoardDaily/2026-12-24");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ((*entry)["score"], 640);
    EXPECT_FALSE(Entry("leaderBoardNormalNew").has_value());
    EXPECT_FALSE(tw.Prefs().HasKey("deviceBestScoreNormalNew")) << "a daily's best is not the board's device best";
    manager->ShareScreenShot();
    ASSERT_EQ(tw.Shares().shares.size(), 1u);
    EXPECT_NE(tw.Shares().shares[0].message.find("Daily 2026-12-24"), std::string::npos);
}

TEST_F(GameOverManagerTest, ADailyBestTheServiceMissedIsKeptToldAndSentWhenItIsBack) {
    veltrane::testlog::ExpectLoggedError("Leaderboard write failed");
    auto* services = cloud::CloudServices::Instance(tw).Get();
    auto backend = std::make_unique<AwayWrites>(services->Queue(), tw.Data());
    AwayWrites* away = backend.get();
    services->SetBackend(std::move(backend));
    auto* sender = tw->CreateObject("Unsent")->AddComponent<UnsentBestsSender>();
    rt::GameObject* line = tw->CreateObject("SendLater", manager->Object());
    manager->sendLaterLine = line;
    SignIn();
    GameHolder::Instance(tw)->difficulty = Difficulty::Normal;
    GameHolder::Instance(tw)->daily = CalendarDay{2026, 12, 24};

    manager->InitiateGameOver(640, true, "");
    ASSERT_TRUE(tw.StepUntil([&] { return !sender->Bests().Empty(); }, 2));
    EXPECT_TRUE(line->ActiveSelf()) << "the player is told the score goes later";
    EXPECT_EQ(sender->Bests().Entries()[0].board, "leaderBoardDaily/2026-12-24");
    EXPECT_EQ(sender->Bests().Entries()[0].score, 640);

    away->away = false;  // the service is back: the next try sends it, the game going on
    ASSERT_TRUE(tw.StepUntil([&] { return sender->Bests().Empty(); }, 40));
    const auto entry = Entry("leaderBoardDaily/2026-12-24");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ((*entry)["score"], 640);

    manager->InitiateGameOver(700, true, "");  // written at once: nothing to tell
    EXPECT_FALSE(line->ActiveSelf());
}

TEST_F(GameOverManagerTest, NoNewBestAsksForTheListNextFrameAndWritesNothing) {
    SignIn();
    manager->InitiateGameOver(90, false, "");
    // There is no write to wait for, so a single frame is enough, where a new best has to be
    // published first.
    tw.Step();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(tw.Prefs().HasKey("deviceBestScoreHardNew"));
    EXPECT_FALSE(Entry().has_value());
}

TEST_F(GameOverManagerTest, WithoutAnAccountNothingGoesOnline) {
    // A new best is passed on purpose: without an account even that must neither ask for the list
    // nor store a device best.
    manager->InitiateGameOver(500, true, "");
    tw.Advance(0.5);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(tw.Prefs().HasKey("deviceBestScoreHardNew"));
}

// Where the game stands, once its best is on the board: the day's board says "today"; offline
// (or with a service that answers no rank) the line stays hidden, and nothing else changes.
TEST_F(GameOverManagerTest, TheRankLineShowsWhereTheScoreStandsOrStaysHidden) {
    tw->CreateObject("Localization")->AddComponent<LocalizationManager>();
    dynamic_cast<cloud::LocalCloudBackend&>(cloud::CloudServices::Instance(tw)->Backend()).standsForAService = true;
    rt::Text* line = tw->CreateObject("RankLine", manager->Object())->AddComponent<rt::Text>();
    manager->rankLine = line;
    SignIn();
    GameHolder::Instance(tw)->difficulty = Difficulty::Normal;
    GameHolder::Instance(tw)->daily = CalendarDay{2026, 12, 24};
    auto& backend = cloud::CloudServices::Instance(tw)->Backend();
    const auto day = cloud::DatabaseReference().ChildPath("leaderBoardDaily/2026-12-24");
    backend.SetJson(day, nlohmann::json::parse(R"({"a": {"score": 900}, "b": {"score": 300}, "c": {"score": 700}})"),
                    {});
    manager->InitiateGameOver(640, true, "");
    ASSERT_TRUE(tw.StepUntil([&] { return line->Object()->ActiveSelf(); }, 2));
    EXPECT_EQ(line->text, "#3 of 4 today \u00B7 top 75 %");

    GameHolder::Instance(tw)->daily.reset();
    manager->InitiateGameOver(50, false, "");  // Normal's board holds nothing but this game
    ASSERT_TRUE(tw.StepUntil([&] { return line->Object()->ActiveSelf(); }, 2));
    EXPECT_EQ(line->text, "#1 of 1 \u00B7 top 100 %");

    auto* services = cloud::CloudServices::Instance(tw).Get();
    services->SetBackend(std::make_unique<cloud::LocalCloudBackend>(services->Queue(), tw.Data()));  // offline
    asked.clear();
    manager->InitiateGameOver(60, false, "");
    ASSERT_TRUE(tw.StepUntil([&] { return !asked.empty(); }, 2));
    tw.Step(1);
    EXPECT_FALSE(line->Object()->ActiveSelf());
}

}  // namespace
