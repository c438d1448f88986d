// The road from launch to the menu as players get it, on the embedded local service: a first
// run asks for a name and the consent, a kept account goes straight on; and the top-players
// list with its own row, ties and hostile names.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include <string>

#include "app/screens/LoginScreen.h"
#include "app/screens/MainMenuScreen.h"
#include "app/screens/OnlinePanels.h"
#include "app/screens/Screens.h"
#include "core/flow/DailyCalendar.h"
#include "core/flow/GameHolder.h"
#include "core/types/GameMode.h"
#include "engagement/consent/GDPRManager.h"
#include "engagement/consent/PanelGDPR.h"
#include "presentation/leaderboard/BestPlayersList.h"
#include "presentation/leaderboard/LeaderboardRow.h"
#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "profile/cloud/LocalCloudBackend.h"
#include "profile/leaderboard/OnlineBest.h"
#include "rewards/DealManager.h"
#include "runtime/DeviceInfo.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/TextInput.h"

namespace {

using namespace veltrane;

// Options for a world that works in the keeper's data directory. Games started one after another
// with them see the same saved files, as successive launches on one device would.
rt::TestWorld::Options In(const rt::TestWorld& keeper) {
    rt::TestWorld::Options o;
    o.dataDir = keeper.DataDir();
    return o;
}

// One launch of the game. The device language is set before the game starts, since the tests
// compare English texts.
struct Game {
    rt::TestWorld tw;
    explicit Game(const rt::TestWorld::Options& o) : tw(o) {
        tw->Device().language = "en_GB.UTF-8";
        screens::RegisterScreens(tw.world());
        screens::StartGame(tw.world());
    }
    // Steps until the named screen is active and gives false when the limit runs out, so callers
    // assert on the result.
    bool On(const char* screen) {
        return tw.StepUntil([&] { return tw->ActiveScreenName() == screen; }, 8);
    }
    // Gives null both when no object has the name and when the object lacks the component.
    template <class T>
    T* Find(const char* name) {
        rt::GameObject* o = tw->FindByName(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

// A signed-in player deletes the account from the settings: asked first, then the account is
// gone on the service and here, the panel says so, and the next start asks for a name again.
TEST(OnlineFlow, TheSettingsDeleteTheOnlineAccountAfterAConfirmation) {
    rt::TestWorld keeper;
    {
        Game g(In(keeper));
        ASSERT_TRUE(g.On(screens::kLoginScreen));
        g.tw.Step();
        g.Find<rt::TextInput>("NameField")->Type("Ann");
        g.tw.Step();
        g.Find<rt::Button>("SignIn")->Click();
        ASSERT_TRUE(g.tw.StepUntil([&] { return g.tw->FindByName("ConsentPanel") != nullptr; }, 3));
        g.Find<PanelGDPR>("ConsentPanel")->CloseGDPR();
        ASSERT_TRUE(g.On(screens::kMainMenuScreen));
        const std::string id = LoginManager::Instance(g.tw)->user->userId;
        g.tw.Advance(1);

        g.Find<rt::Button>("Settings")->Click();
        g.tw.Advance(1);
        g.Find<rt::Button>("DeleteAccount")->Click();
        g.tw.Advance(1);
        ASSERT_TRUE(g.tw->FindByName("DeleteAccountPanel"));
        EXPECT_TRUE(LoginManager::Instance(g.tw)->user) << "nothing goes before the confirmation";
        g.Find<rt::Button>("Confirm")->Click();
        g.tw.Advance(1);
        EXPECT_FALSE(LoginManager::Instance(g.tw)->user);
        EXPECT_EQ(g.Find<rt::Text>("Message")->text, "Your online account is deleted.");
        EXPECT_FALSE(g.tw->FindByName("Confirm")) << "nothing left to confirm";
        const std::string record = *g.tw.Data().Read(LoginManager::localUserFileName);
        EXPECT_EQ(record.find(id), std::string::npos) << record;
        EXPECT_NE(record.find("\"userID\":null,\"displayName\":null"), std::string::npos) << record;
    }
    Game again(In(keeper));
    ASSERT_TRUE(again.On(screens::kLoginScreen)) << "a new name is asked for";
}

// The sign-in field lets through as many accents on one letter as the service's rules do.
TEST(OnlineFlow, TheNameFieldTakesNoStackOfAccents) {
    rt::TestWorld keeper;
    Game g(In(keeper));
    ASSERT_TRUE(g.On(screens::kLoginScreen));
    auto* field = g.Find<rt::TextInput>("NameField");
    ASSERT_TRUE(field);
    g.tw.Step();
    const std::string acute = "\u0301";
    field->Type("Z" + acute + acute + acute + acute + acute + acute);
    EXPECT_EQ(field->text, "Z" + acute + acute + acute);
    field->Type(acute);
    EXPECT_EQ(field->text, "Z" + acute + acute + acute) << "typed one by one";
    field->Type("o" + acute);
    EXPECT_EQ(field->text, "Z" + acute + acute + acute + "o" + acute);
}

TEST(OnlineFlow, AFirstRunAsksForANameAndTheConsentThenAKeptAccountGoesStraightOn) {
    rt::TestWorld keeper;
    std::string id;
    {
        Game g(In(keeper));
        ASSERT_TRUE(g.On(screens::kLoginScreen));
        auto* field = g.Find<rt::TextInput>("NameField");
        auto* signIn = g.Find<rt::Button>("SignIn");
        ASSERT_TRUE(field && signIn);
        g.tw.Advance(2);
        EXPECT_FALSE(g.tw->NeedsFrame()) << "the sign-in screen at rest asks for no frames";
        field->Type("An");
        g.tw.Step();
        EXPECT_FALSE(signIn->interactable);
        signIn->onClick.Invoke();  // two characters are never sent, whatever the button says
        g.tw.Step(3);
        EXPECT_FALSE(LoginManager::Instance(g.tw)->user);
        field->Type("n");
        g.tw.Step();
        EXPECT_TRUE(signIn->interactable);
        signIn->Click();
        ASSERT_TRUE(g.tw.StepUntil([&] { return g.tw->FindByName("ConsentPanel") != nullptr; }, 3));
        ASSERT_TRUE(LoginManager::Instance(g.tw)->user);
        id = LoginManager::Instance(g.tw)->user->userId;
        EXPECT_EQ(LoginManager::Instance(g.tw)->loginStatus, LoginStatus::SignedIn);
        EXPECT_FALSE(GDPRManager::Instance(g.tw)->gdprProcessed());
        g.tw.Advance(2);
        EXPECT_EQ(g.tw->ActiveScreenName(), screens::kLoginScreen);  // waits for the answer
        EXPECT_FALSE(g.tw->NeedsFrame()) << "nor while the consent panel waits for the answer";

        // One press on "Refuse" records the refusal and ends the step.
        ASSERT_TRUE(g.Find<PanelGDPR>("ConsentPanel"));
        g.tw->FindByName("Refuse")->GetComponent<rt::Button>()->Click();
        ASSERT_TRUE(g.On(screens::kMainMenuScreen));
        EXPECT_EQ(*g.tw.Data().Read(GDPRManager::fileName), R"({"consentStatus":{"status":false}})");
        ASSERT_TRUE(DealManager::Instance(g.tw));
        EXPECT_FALSE(DealManager::Instance(g.tw)->consentStatus);

        g.tw.Advance(1);
        auto* greeting = g.tw->FindByName("Greeting");
        ASSERT_TRUE(greeting);
        EXPECT_TRUE(greeting->ActiveInHierarchy());
        EXPECT_EQ(greeting->GetComponent<rt::Text>()->text, "Hello, Ann!");
        const std::string record = *g.tw.Data().Read(LoginManager::localUserFileName);
        EXPECT_NE(record.find("\"userID\":\"" + id + "\",\"displayName\":\"Ann\""), std::string::npos) << record;
        EXPECT_EQ(g.tw->FindByName("StartEasy")->LocalPosition().y, 110);  // slid in to its row
    }
    const std::string events = *keeper.Data().Read("/analytics.log");
    // The platform it really runs on, and its version.
    std::string version = rt::DeviceInfo{}.appVersion;
    std::replace(version.begin(), version.end(), '.', '_');
    EXPECT_NE(events.find("loggedIn_Linux_" + version), std::string::npos) << events;
    EXPECT_EQ(events.find("Android"), std::string::npos) << events;
    EXPECT_NE(events.find("GDPR_False"), std::string::npos);

    Game again(In(keeper));
    ASSERT_TRUE(again.On(screens::kMainMenuScreen));  // no name entry, no consent panel
    EXPECT_EQ(LoginManager::Instance(again.tw)->user->userId, id);
    EXPECT_FALSE(again.tw->FindByName("ConsentPanel"));
}

struct ListFixture : ::testing::Test {
    rt::TestWorld tw;
    BestPlayersList* list = nullptr;

    void SetUp() override {
        tw->CreateObject("Cloud")->AddComponent<cloud::CloudServices>();
        tw->CreateObject("Login")->AddComponent<LoginManager>();
        tw.Step();
        dynamic_cast<cloud::LocalCloudBackend&>(cloud::CloudServices::Instance(tw)->Backend()).standsForAService = true;
        bool done = false;
        LoginManager::Instance(tw)->SignInLocally([&](bool) { done = true; });
        ASSERT_TRUE(tw.StepUntil([&] { return done; }, 2));
        rt::GameObject* canvas = tw->CreateObject("Canvas");
        list = screens::MakeBestPlayersList(canvas, {0, 0}, {800, 600}, 60);
        tw.Step();
    }
    const std::string& Me() { return LoginManager::Instance(tw)->user->userId; }
    void Put(const std::string& uid, nlohmann::json entry) {
        bool done = false;
        auto& b = cloud::CloudServices::Instance(tw)->Backend();
        b.SetJson(b.Child("leaderBoardEasyNew").Child(uid), std::move(entry), [&](const auto&) { done = true; });
        ASSERT_TRUE(tw.StepUntil([&] { return done; }, 1));
    }
    std::vector<LeaderboardRow*> Rows() {
        list->PrepareLeaderBoard(Difficulty::Easy);
        tw.Advance(0.3);
        std::vector<LeaderboardRow*> rows;
        for (rt::GameObject* r : list->leaderBoardContentView->Children())
            if (auto* row = r->GetComponent<LeaderboardRow>(); row && r->ActiveSelf()) rows.push_back(row);
        return rows;
    }
};

TEST_F(ListFixture, HighestFirstTiesByLaterKeyOwnRowMarkedNamesCleaned) {
    Put("uA", {{"userID", "uA"}, {"score", 300}, {"displayName", "Ann"}});
    // The name carries text direction controls, a line break and a control character. All of them
    // have to disappear without a space in their place, leaving "evilname". The \x01 escape ends
    // at the n, which is not a hexadecimal digit.
    Put("uB", {{"userID", "uB"}, {"score", 300}, {"displayName", "\u202Eevil\u202C\n\x01name"}});
    Put("uC", {{"userID", "uC"}, {"score", 50}});  // no name: an empty name, the list goes on
    Put(Me(), {{"userID", Me()}, {"score", 120}, {"displayName", "Me"}});
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->displayName->text, "evilname");  // uB sorts after uA: listed first
    EXPECT_EQ(rows[1]->displayName->text, "Ann");
    // Equal scores do not share a rank: both have 300, yet the second one listed gets 2.
    EXPECT_EQ(rows[1]->userRank->text, "2");
    EXPECT_EQ(rows[2]->displayName->text, "Me");
    EXPECT_TRUE(rows[2]->thatsMe->ActiveSelf());
    EXPECT_FALSE(rows[0]->thatsMe->ActiveSelf());
    EXPECT_EQ(rows[3]->displayName->text, "");
    EXPECT_EQ(rows[3]->scoreValue->text, "50");
}

// Outside the top hundred the player sees the rows around their own with their ranks: five
// above (those already in the top left out), their own, five below; without rank queries, the
// own row alone without a rank (offline, or a service without rank queries).
TEST_F(ListFixture, APlayerOutsideTheTopHundredSeesTheRowsAroundTheirOwn) {
    nlohmann::json board = nlohmann::json::object();
    for (int i = 0; i < 120; ++i) board["u" + std::to_string(1000 + i)] = {{"userID", "x"}, {"score", 1000 + 2 * i}};
    bool done = false;
    auto& b = cloud::CloudServices::Instance(tw)->Backend();
    b.SetJson(b.Child("leaderBoardEasyNew"), board, [&](const auto&) { done = true; });
    ASSERT_TRUE(tw.StepUntil([&] { return done; }, 1));
    auto listed = [&](int from) {
        std::vector<std::string> out;
        auto rows = Rows();
        for (std::size_t i = static_cast<std::size_t>(from); i < rows.size(); ++i)
            out.push_back(rows[i]->userRank->text + ":" + rows[i]->scoreValue->text +
                          (rows[i]->thatsMe->ActiveSelf() ? "*" : ""));
        return out;
    };
    using Rows = std::vector<std::string>;
    Put(Me(), {{"userID", Me()}, {"score", 7}, {"displayName", "Me"}});  // last of all
    EXPECT_EQ(listed(98),
              (Rows{"99:1042", "100:1040", "116:1008", "117:1006", "118:1004", "119:1002", "120:1000", "121:7*"}));
    Put(Me(), {{"userID", Me()}, {"score", 1037}, {"displayName", "Me"}});  // just past the top
    EXPECT_EQ(listed(99),
              (Rows{"100:1040", "101:1038", "102:1037*", "103:1036", "104:1034", "105:1032", "106:1030", "107:1028"}));

    auto* services = cloud::CloudServices::Instance(tw).Get();
    services->SetBackend(std::make_unique<cloud::LocalCloudBackend>(services->Queue(), tw.Data()));  // offline
    EXPECT_EQ(listed(99), (Rows{"100:1040", ":1037*"}));
}

// The top rows of today's daily offer their games only once the player's own entry is on that
// board; yesterday's daily and a difficulty's board never do.
TEST_F(ListFixture, TheWatchButtonsAppearOnceTodaysDailyIsFinished) {
    auto* holder = tw->CreateObject("Holder")->AddComponent<GameHolder>();
    const CalendarDay today = daily::Today(tw.world());
    auto& b = cloud::CloudServices::Instance(tw)->Backend();
    auto put = [&](const std::string& board, const std::string& uid, int score) {
        bool done = false;
        b.SetJson(b.Root().ChildPath(board).Child(uid), {{"userID", uid}, {"score", score}},
                  [&](const auto&) { done = true; });
        ASSERT_TRUE(tw.StepUntil([&] { return done; }, 1));
    };
    auto offered = [&](Difficulty d, std::optional<CalendarDay> day) {
        holder->difficulty = d;
        holder->daily = day;
        list->PrepareLeaderBoard(d);
        tw.Advance(0.3);
        std::vector<bool> out;
        for (rt::GameObject* r : list->leaderBoardContentView->Children())
            if (auto* row = r->GetComponent<LeaderboardRow>(); row && r->ActiveSelf())
                out.push_back(row->watchButton->Object()->ActiveSelf());
        return out;
    };
    const std::string todays = LeaderboardOf(DailyMode(today));
    std::tm noon{};
    noon.tm_year = today.year - 1900;
    noon.tm_mon = today.month - 1;
    noon.tm_mday = today.day;
    noon.tm_hour = 12;
    const CalendarDay yesterday = DayOf(timegm(&noon) - 86400);
    const std::string yesterdays = LeaderboardOf(DailyMode(yesterday));
    for (const auto& board : {todays, yesterdays}) {
        put(board, "uA", 300);
        put(board, "uB", 200);
    }
    put("leaderBoardNormalNew", "uA", 300);
    using Offered = std::vector<bool>;
    EXPECT_EQ(offered(kDailyDifficulty, today), (Offered{false, false})) << "not played today yet";
    put(todays, Me(), 100);
    put(yesterdays, Me(), 100);
    put("leaderBoardNormalNew", Me(), 100);
    EXPECT_EQ(offered(kDailyDifficulty, today), (Offered{true, true, true}));
    EXPECT_EQ(offered(kDailyDifficulty, yesterday), (Offered{false, false, false}));
    EXPECT_EQ(offered(Difficulty::Normal, std::nullopt), (Offered{false, false}));
    dynamic_cast<cloud::LocalCloudBackend&>(b).standsForAService = false;  // offline: this device's board alone
    EXPECT_EQ(offered(kDailyDifficulty, today), (Offered{false, false, false}));
}

TEST_F(ListFixture, TheOnlineBestIsMergedAndKeptAndOfflineBestsAreSentLater) {
    auto best = [&] { return LoginManager::Instance(tw)->localUser->highScore[Difficulty::Easy]; };
    LoginManager::Instance(tw)->UpdateHighScore(Difficulty::Easy, 300);
    Put(Me(), {{"userID", Me()}, {"score", 100}});
    int shown = -1;
    OnlineBest::Merge(tw, Difficulty::Easy, "leaderBoardEasyNew", [&](int m) { shown = m; });
    tw.Advance(0.2);
    EXPECT_EQ(best(), 300);  // a lower online score never replaces the local one
    EXPECT_EQ(shown, -1);

    // The device's best of 300 never reached the board: the next sign-in sends it.
    OnlineBest::SendOfflineBests(
        tw, [](Difficulty) { return std::string("leaderBoardEasyNew"); },
        [] { return std::string("12/23/2026 10:00:00 PM"); });
    tw.Advance(0.3);
    EXPECT_EQ(Rows().at(0)->scoreValue->text, "300");

    Put(Me(), {{"userID", Me()}, {"score", 900}});
    OnlineBest::Merge(tw, Difficulty::Easy, "leaderBoardEasyNew", [&](int m) { shown = m; });
    tw.Advance(0.2);
    EXPECT_EQ(shown, 900);
    LoginManager::Instance(tw)->GetLocalUser();  // a re-read of the file keeps it
    EXPECT_EQ(best(), 900);
}

}  // namespace
