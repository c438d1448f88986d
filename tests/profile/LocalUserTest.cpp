// The local user record and its file, through the real LoginManager.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "profile/LoginManager.h"
#include "profile/User.h"
#include "runtime/DataFolder.h"
#include "runtime/GameObject.h"
#include "runtime/headless/TestWorld.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane {
namespace {

// Runs the player's local record through a real LoginManager and compares both sides of it: the
// User held in lm->localUser and the text of its file. Tests put text in the file, call the
// manager or the record, and then check the scores, achievements, log lines and set-aside copies.
// The writer produces compact JSON with a fixed member order, which is why whole files can be
// compared as strings. Updates combine what the file holds with what memory holds, and a record
// that cannot be read is rebuilt from the account in lm->user.
constexpr const char* kExample =
    R"({"userID":"u1","displayName":"Ann","highScore":{"Easy":1250,"Normal":0,"Hard":0},"achievements":{"Easy":[3,5]}})";

class LocalUserTest : public ::testing::Test {
protected:
    rt::TestWorld tw;
    LoginManager* lm = nullptr;

    void SetUp() override {
        lm = tw->CreateObject("LoginManager")->AddComponent<LoginManager>();
        // The account differs from the u1/Ann of the example files, so a test can tell a record
        // read from the file from one rebuilt out of the account.
        lm->user = cloud::Account{"acc42", "Bea"};
    }
    // The placeholder for a missing file is not JSON, so it cannot match an expected record by
    // accident.
    std::string File() { return tw.Data().Read(LoginManager::localUserFileName).value_or("<none>"); }
    // ASSERT_TRUE needs a void function and returns from this helper alone; the calling test goes
    // on after a failure here.
    void WriteFile(const std::string& text) { ASSERT_TRUE(tw.Data().Write(LoginManager::localUserFileName, text)); }
};

TEST_F(LocalUserTest, ExampleFileRoundTripsByteExact) {
    WriteFile(kExample);
    lm->GetLocalUser();
    // Must stop the test on failure, because the next line dereferences localUser.
    ASSERT_TRUE(lm->localUser);
    const User& u = *lm->localUser;
    EXPECT_EQ(u.userID, "u1");
    EXPECT_EQ(u.displayName, "Ann");
    EXPECT_EQ(u.highScore.at(Difficulty::Easy), 1250);
    EXPECT_EQ(u.achievements.at(Difficulty::Easy), (std::vector<int32_t>{3, 5}));
    // Holds because kExample is already compact and in the writer's member order.
    EXPECT_EQ(File(), kExample);
    // The log names the record's size, never its contents.
    EXPECT_TRUE(tw.LogContains("dataAsJson (" + std::to_string(std::string(kExample).size()) + " bytes)"));
    EXPECT_TRUE(tw.LogContains("saved local user is ("));
    EXPECT_FALSE(tw.LogContains("Ann"));
}

TEST_F(LocalUserTest, FreshRecordWritesNullTextsAndThreeZeroScores) {
    // A default User already has an entry of 0 for each of the three difficulties, while its
    // achievements start without any entries.
    lm->localUser = User{};
    lm->SaveLocalUser();
    EXPECT_EQ(File(),
              R"({"userID":null,"displayName":null,"highScore":{"Easy":0,"Normal":0,"Hard":0},"achievements":{}})");
}

TEST_F(LocalUserTest, MissingMembersAndKeysKeepDefaults) {
    veltrane::testlog::ExpectLoggedError("localUser.user is partly unreadable");
    struct Case {
        const char* file;
        int32_t easy, normal, hard;
    } cases[] = {
        {R"({"highScore":{"Easy":5,"Normal":7}})", 5, 7, 0},
        {R"({})", 0, 0, 0},
        {R"({"highScore":{"Hard":"lots","Expert":9,"Normal":4294967296}})", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(c.file);
        lm->GetLocalUser();
        EXPECT_EQ(lm->localUser->highScore.at(Difficulty::Easy), c.easy);
        EXPECT_EQ(lm->localUser->highScore.at(Difficulty::Normal), c.normal);
        EXPECT_EQ(lm->localUser->highScore.at(Difficulty::Hard), c.hard);
        // A readable object is not rebuilt from the account.
        EXPECT_FALSE(lm->localUser->userID);
        EXPECT_TRUE(lm->localUser->achievements.empty());
    }
}

TEST_F(LocalUserTest, MissingOrMalformedFileIsRebuiltFromTheAccount) {
    veltrane::testlog::ExpectLoggedError("local user file");
    veltrane::testlog::ExpectLoggedError("localUser.user cannot be used");
    const char* contents[] = {nullptr, "", "not json", "[1,2]", "\"text\"", R"({"userID":"u1",)"};
    for (const char* content : contents) {
        SCOPED_TRACE(content ? content : "<missing>");
        tw.Data().Remove(LoginManager::localUserFileName);
        for (const std::string& copy : tw.Data().DamagedCopies(LoginManager::localUserFileName)) tw.Data().Remove(copy);
        if (content) WriteFile(content);
        const size_t before = tw.LogLines().size();
        lm->GetLocalUser();
        EXPECT_EQ(
            File(),
            R"({"userID":"acc42","displayName":"Bea","highScore":{"Easy":0,"Normal":0,"Hard":0},"achievements":{}})");
        bool errorLine = false;
        for (size_t i = before; i < tw.LogLines().size(); ++i)
            errorLine |= tw.LogLines()[i].find("GetLocalUser") != std::string::npos;
        EXPECT_TRUE(errorLine);
        // What was there is kept beside the new file, not silently lost.
        const auto copies = tw.Data().DamagedCopies(LoginManager::localUserFileName);
        ASSERT_EQ(copies.size(), content ? 1u : 0u);
        if (content) {
            EXPECT_EQ(tw.Data().Read(copies[0]), content);
        }
    }
}

TEST_F(LocalUserTest, HostileFilesAreSetAsideWithoutHangingOrCrashing) {
    veltrane::testlog::ExpectLoggedError("local user file");
    veltrane::testlog::ExpectLoggedError("localUser.user cannot be used");
    // Deep nesting as the first member once overflowed the stack at every start (200 KB of
    // it is refused for its size already; 40 KB passes the size cap and meets the depth limit).
    const std::string deep = R"({"userID":)" + std::string(20000, '[') + std::string(20000, ']') + "}";
    WriteFile(deep);
    lm->GetLocalUser();
    EXPECT_EQ(lm->localUser->userID, "acc42");
    ASSERT_EQ(tw.Data().DamagedCopies(LoginManager::localUserFileName).size(), 1u);
    EXPECT_TRUE(tw.LogContains("nests deeper"));

    // A pipe in place of the record would block the start for good.
    tw.Data().Remove(LoginManager::localUserFileName);
    ASSERT_EQ(::mkfifo(tw.Data().FullPath(LoginManager::localUserFileName).c_str(), 0600), 0);
    lm->GetLocalUser();
    EXPECT_EQ(lm->localUser->userID, "acc42");
    EXPECT_EQ(tw.Data().DamagedCopies(LoginManager::localUserFileName).size(), 2u);
    EXPECT_TRUE(File().find("acc42") != std::string::npos) << "a regular record replaces the pipe";
}

TEST_F(LocalUserTest, PartlyUnreadableRecordIsKeptBeforeTheRewrite) {
    veltrane::testlog::ExpectLoggedError("localUser.user is partly unreadable");
    // One flipped bit in a difficulty key ("Easy" -> "Eas{"), and a score out of range.
    const std::string file =
        R"({"userID":"u1","displayName":"Ann","highScore":{"Eas{":1250,"Normal":-5,"Hard":30},"achievements":{"Easy":[3,99]}})";
    WriteFile(file);
    lm->GetLocalUser();
    EXPECT_EQ(lm->localUser->highScore.at(Difficulty::Hard), 30);
    EXPECT_EQ(lm->localUser->achievements.at(Difficulty::Easy), std::vector<int32_t>{3});
    const auto copies = tw.Data().DamagedCopies(LoginManager::localUserFileName);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(tw.Data().Read(copies[0]), file);
    EXPECT_TRUE(tw.LogContains("best score of unknown difficulty \"Eas{\""));
    EXPECT_TRUE(tw.LogContains("best score for Normal is not a score"));

    // A record read whole leaves no copy behind.
    lm->GetLocalUser();
    EXPECT_EQ(tw.Data().DamagedCopies(LoginManager::localUserFileName).size(), 1u);
}

TEST_F(LocalUserTest, UpdateHighScoreKeepsTheHighestBestAndRewrites) {
    veltrane::testlog::ExpectLoggedError("localUser.user is partly unreadable");
    // Spaced out and with an unknown member: any rewrite makes it compact.
    WriteFile(R"({ "userID": "u1", "displayName": "Ann", "highScore": {"Easy": 1250}, "extra": 1 })");
    lm->UpdateHighScore(Difficulty::Easy, 100);
    EXPECT_EQ(lm->localUser->highScore.at(Difficulty::Easy), 1250) << "the file's best stays";
    EXPECT_EQ(File(),
              R"({"userID":"u1","displayName":"Ann","highScore":{"Easy":1250,"Normal":0,"Hard":0},"achievements":{}})");

    lm->localUser->highScore[Difficulty::Easy] = 9999;  // raised during play, memory only
    lm->UpdateHighScore(Difficulty::Easy, 100);
    EXPECT_EQ(lm->localUser->highScore.at(Difficulty::Easy), 9999) << "a best held in memory is not dropped";
    EXPECT_EQ(File(),
              R"({"userID":"u1","displayName":"Ann","highScore":{"Easy":9999,"Normal":0,"Hard":0},"achievements":{}})");
    lm->localUser->highScore[Difficulty::Easy] = 1250;

    lm->UpdateHighScore(Difficulty::Hard, 300);
    EXPECT_EQ(
        File(),
        R"({"userID":"u1","displayName":"Ann","highScore":{"Easy":9999,"Normal":0,"Hard":300},"achievements":{}})");
}

TEST_F(LocalUserTest, UpdateAchievementsAppendsOnceAndRewrites) {
    WriteFile(R"({"userID":"u1", "achievements":{"Easy":[3,5]}})");
    // 3 is already in the list, so it is not added again, yet the file is still rewritten in full,
    // with defaults for the members it lacked.
    lm->UpdateAchievements(Difficulty::Easy, 3);
    EXPECT_EQ(
        File(),
        R"({"userID":"u1","displayName":null,"highScore":{"Easy":0,"Normal":0,"Hard":0},"achievements":{"Easy":[3,5]}})");
    // New numbers go to the end of the list, giving [3,5,7]; the next call creates the list for
    // Normal.
    lm->UpdateAchievements(Difficulty::Easy, 7);
    lm->UpdateAchievements(Difficulty::Normal, 2);
    EXPECT_EQ(
        File(),
        R"({"userID":"u1","displayName":null,"highScore":{"Easy":0,"Normal":0,"Hard":0},"achievements":{"Easy":[3,5,7],"Normal":[2]}})");
}

TEST_F(LocalUserTest, IsNewAchivementIsPerDifficultyAndRecords) {
    WriteFile(kExample);
    lm->GetLocalUser();
    EXPECT_FALSE(lm->localUser->IsNewAchivement(tw, Difficulty::Easy, 3));
    EXPECT_TRUE(lm->localUser->IsNewAchivement(tw, Difficulty::Hard, 3));
    EXPECT_FALSE(lm->localUser->IsNewAchivement(tw, Difficulty::Hard, 3));
    EXPECT_EQ(lm->localUser->achievements.at(Difficulty::Hard), std::vector<int32_t>{3});
    EXPECT_NE(File().find(R"("Hard":[3])"), std::string::npos);

    // A copy goes through the manager too; the manager's record and the file follow, and the
    // copy itself no longer calls the number new.
    User copy = *lm->localUser;
    EXPECT_TRUE(copy.IsNewAchivement(tw, Difficulty::Normal, 4));
    EXPECT_FALSE(copy.IsNewAchivement(tw, Difficulty::Normal, 4));
    EXPECT_TRUE(lm->localUser->HasAchievement(Difficulty::Normal, 4));
    EXPECT_NE(File().find(R"("Normal":[4])"), std::string::npos);
}

TEST_F(LocalUserTest, ChangesStartFromTheFileButKeepBestsHeldInMemory) {
    WriteFile(kExample);
    lm->GetLocalUser();
    lm->localUser->highScore[Difficulty::Normal] = 800;  // memory only
    EXPECT_TRUE(lm->localUser->IsNewAchivement(tw, Difficulty::Easy, 9));
    EXPECT_EQ(lm->localUser->highScore.at(Difficulty::Normal), 800) << "an achievement does not drop the best";
    EXPECT_EQ(lm->localUser->achievements.at(Difficulty::Easy), (std::vector<int32_t>{3, 5, 9}));
}

TEST_F(LocalUserTest, WriteFailureLogsAndKeepsTheRecordInMemory) {
    veltrane::testlog::ExpectLoggedError("stopped before the rename");
    veltrane::testlog::ExpectLoggedError("cannot write /localUser.user");
    WriteFile(kExample);
    rt::DataFolder::SetBeforeRenameHook([](const std::string&) { return false; });
    lm->UpdateHighScore(Difficulty::Normal, 40);
    rt::DataFolder::SetBeforeRenameHook(nullptr);
    EXPECT_EQ(lm->localUser->highScore.at(Difficulty::Normal), 40);
    EXPECT_EQ(File(), kExample);
    EXPECT_TRUE(tw.LogContains("SaveLocalUser: cannot write /localUser.user"));
}

TEST(LoginManagerInstance, SingleSurvivingInstance) {
    rt::TestWorld tw;
    tw->RegisterScreen("A", [](rt::World&) {});
    auto* first = tw->CreateObject("First")->AddComponent<LoginManager>();
    tw->CreateObject("Second")->AddComponent<LoginManager>();
    tw.Step();
    EXPECT_EQ(LoginManager::Instance(tw).Get(), first);
    EXPECT_EQ(tw->FindByName("Second"), nullptr);
    tw->LoadScreenNow("A");
    EXPECT_EQ(LoginManager::Instance(tw).Get(), first);
}

}  // namespace
}  // namespace veltrane
