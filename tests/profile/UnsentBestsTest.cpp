// Bests the service missed: kept in the data folder across a restart, sent with their replays
// once the service answers again (without a restart), and dropped when the board refuses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/base64/Base64.h"
#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "profile/cloud/LocalCloudBackend.h"
#include "profile/leaderboard/UnsentBests.h"
#include "profile/leaderboard/UnsentBestsSender.h"
#include "runtime/Log.h"
#include "runtime/headless/TestWorld.h"
#include "tests/support/LoggedErrors.h"

namespace {

using namespace veltrane;
using namespace veltrane::cloud;

enum class Service { Up, Away, Refusing };

/// The local service behind a switch: away (no answer at all) or refusing every write.
class SwitchedBackend : public CloudBackend {
public:
    SwitchedBackend(std::shared_ptr<MainLoopQueue> q, const rt::DataFolder& data) : CloudBackend(q), inner(q, data) {}
    Service service = Service::Up;
    int writesTried = 0;

    std::optional<Account> CurrentAccount() const override { return inner.CurrentAccount(); }
    LocalCloudBackend inner;

protected:
    void DoCheckReady(Completion<Nothing> done) override { inner.CheckReady(std::move(done)); }
    void DoSignInAnonymously(Completion<Account> done) override { inner.SignInAnonymously(std::move(done)); }
    void DoSetProfileDisplayName(const Account& a, std::string name, Completion<Nothing> done) override {
        inner.SetProfileDisplayName(a, std::move(name), std::move(done));
    }
    void DoDeleteAccount(Completion<Nothing> done) override { inner.DeleteAccount(std::move(done)); }
    void DoGetValue(const DatabaseReference& ref, Completion<DataSnapshot> done) override {
        inner.GetValue(ref, std::move(done));
    }
    void DoGetValue(const Query& q, Completion<DataSnapshot> done) override { inner.GetValue(q, std::move(done)); }
    void DoSetJson(const DatabaseReference& ref, nlohmann::json value, Completion<Nothing> done) override {
        ++writesTried;
        if (service == Service::Away)
            return Fail(std::move(done), "write " + ref.PathText() + " failed: Couldn't connect to server");
        if (service == Service::Refusing)
            return Fail(std::move(done), "write " + ref.PathText() + " failed: HTTP 403: the replay does not make it");
        inner.SetJson(ref, std::move(value), std::move(done));
    }
    void DoLogEvent(const std::string& name) override { inner.LogEvent(name); }
};

struct UnsentBestsTest : ::testing::Test {
    rt::TestWorld tw;
    SwitchedBackend* backend = nullptr;
    UnsentBestsSender* sender = nullptr;
    std::string log;
    rt::Log::Sink previous;

    void SetUp() override {
        previous = rt::Log::SetSink([this](bool, std::string_view line) { log += std::string(line) + "\n"; });
        tw->BeginBuild();
        auto* services = tw->CreateObject("Cloud")->AddComponent<CloudServices>();
        auto owned = std::make_unique<SwitchedBackend>(services->Queue(), tw.Data());
        backend = owned.get();
        services->SetBackend(std::move(owned));
        tw->CreateObject("Login")->AddComponent<LoginManager>();
        sender = tw->CreateObject("Unsent")->AddComponent<UnsentBestsSender>();
        tw->EndBuild();
        bool done = false;
        LoginManager::Instance(tw)->SignInLocally([&](bool) { done = true; });
        ASSERT_TRUE(tw.StepUntil([&] { return done; }, 2));
    }
    void TearDown() override { rt::Log::SetSink(previous); }

    std::optional<nlohmann::json> Read(const std::string& path) {
        auto r = std::make_shared<std::optional<nlohmann::json>>();
        bool done = false;
        backend->inner.GetValue(DatabaseReference().ChildPath(path), [&, r](const CloudResult<DataSnapshot>& got) {
            if (got.Completed() && got.value.Exists()) *r = got.value.value;
            done = true;
        });
        tw.StepUntil([&] { return done; }, 1);
        return *r;
    }
    std::string Uid() { return LoginManager::Instance(tw)->user->userId; }
};

TEST_F(UnsentBestsTest, KeptAcrossARestartAndSentWithItsReplayOnceTheServiceAnswers) {
    veltrane::testlog::ExpectLoggedError("the replay was not sent");
    ASSERT_TRUE(tw.Data().Write("/replay-day.replay", "the day's moves"));
    backend->service = Service::Away;
    const std::string daily = "dailyLeaderBoards/2027-01-02";
    sender->Queue({daily, 980, "01/02/2027 04:10:00 AM", "/replay-day.replay"});
    sender->Queue({daily, 700, "01/02/2027 03:00:00 AM", ""});  // lower: the higher one stays
    sender->Queue({"leaderBoardHardNew", 1250, "01/02/2027 04:20:00 AM", ""});

    tw.Advance(40);  // tried and tried again while the service is away
    EXPECT_GE(backend->writesTried, 2);
    UnsentBests restarted(tw.Data());  // what the next run reads
    restarted.Load();
    ASSERT_EQ(restarted.Entries().size(), 2u);
    EXPECT_EQ(restarted.Entries()[0].board, daily);
    EXPECT_EQ(restarted.Entries()[0].score, 980);
    EXPECT_EQ(restarted.Entries()[0].replayFile, "/replay-day.replay");

    // Back: the next periodic try sends both, with no request of the game's to prompt it.
    backend->service = Service::Up;
    ASSERT_TRUE(tw.StepUntil([&] { return sender->Bests().Empty(); }, 35));
    const auto entry = Read(daily + "/" + Uid());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->at("score"), 980);
    EXPECT_EQ(entry->at("scoreTime"), "01/02/2027 04:10:00 AM");  // when it was made
    const auto replay = Read("leaderBoardReplays/" + daily + "/" + Uid());
    ASSERT_TRUE(replay.has_value());
    EXPECT_EQ(base64::Decode(replay->get<std::string>()), "the day's moves");
    EXPECT_TRUE(Read("leaderBoardHardNew/" + Uid()).has_value());
    EXPECT_FALSE(tw.Data().Exists(UnsentBests::kFileName));
}

TEST_F(UnsentBestsTest, ASuccessfulRequestSendsTheQueueAtOnce) {
    backend->service = Service::Away;
    sender->longestWait = sender->firstWait = 600;
    sender->Queue({"leaderBoardEasyNew", 300, "t", ""});
    tw.Advance(1);
    backend->service = Service::Up;
    sender->ServiceAnswered();
    ASSERT_TRUE(tw.StepUntil([&] { return sender->Bests().Empty(); }, 2));
    EXPECT_TRUE(Read("leaderBoardEasyNew/" + Uid()).has_value());
}

TEST_F(UnsentBestsTest, ARefusedBestIsDroppedWithALogLine) {
    veltrane::testlog::ExpectLoggedError("the board refused the unsent best");
    veltrane::testlog::ExpectLoggedError("of an unsent best is gone");
    backend->service = Service::Refusing;
    sender->Queue({"dailyLeaderBoards/2027-01-02", 980, "t", "/replay-gone.replay"});
    sender->ServiceAnswered();
    ASSERT_TRUE(tw.StepUntil([&] { return sender->Bests().Empty(); }, 2));
    EXPECT_NE(log.find("replay-gone.replay of an unsent best is gone"), std::string::npos) << log;
    EXPECT_NE(log.find("refused the unsent best of dailyLeaderBoards/2027-01-02 (980)"), std::string::npos) << log;
    const int tried = backend->writesTried;
    tw.Advance(120);
    EXPECT_EQ(backend->writesTried, tried);  // never tried again
    EXPECT_FALSE(tw.Data().Exists(UnsentBests::kFileName));
}

TEST_F(UnsentBestsTest, AnUnusableQueueFileIsSetAside) {
    veltrane::testlog::ExpectLoggedError("unsentBests.json cannot be used");
    veltrane::testlog::ExpectLoggedError("an entry without a board or a score");
    for (const char* bad : {"{\"bests\": [", "[1, 2]", "{\"bests\": {\"board\": 1}}"}) {
        ASSERT_TRUE(tw.Data().Write(UnsentBests::kFileName, bad));
        UnsentBests q(tw.Data());
        q.Load();
        EXPECT_TRUE(q.Empty()) << bad;
        EXPECT_FALSE(tw.Data().Exists(UnsentBests::kFileName)) << bad;
    }
    EXPECT_EQ(tw.Data().DamagedCopies(UnsentBests::kFileName).size(), 3u);
    // One bad entry among good ones costs only itself.
    ASSERT_TRUE(tw.Data().Write(UnsentBests::kFileName,
                                R"({"bests":[{"board":"leaderBoardHardNew","score":"x"},)"
                                R"({"board":"leaderBoardEasyNew","score":40,"scoreTime":"t","replay":""}]})"));
    UnsentBests q(tw.Data());
    q.Load();
    ASSERT_EQ(q.Entries().size(), 1u);
    EXPECT_EQ(q.Entries()[0].board, "leaderBoardEasyNew");
}

}  // namespace
