// The local anonymous account and the analytics log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>

#include "profile/cloud/LocalCloudBackend.h"
#include "runtime/headless/TestWorld.h"
#include "tests/profile/CloudTestSupport.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane::cloud {
namespace {

using namespace veltrane::cloud::testing;

// Each call makes a new backend with its own queue over the same data store, so calling it again
// on one world stands for a restart: only what was written to files carries over.
std::unique_ptr<LocalCloudBackend> Open(rt::TestWorld& tw) {
    return std::make_unique<LocalCloudBackend>(std::make_shared<MainLoopQueue>(), tw.Data());
}

TEST(LocalAccount, SignInCreatesAnAccountThatSurvivesRestarts) {
    rt::TestWorld tw;
    auto backend = Open(tw);
    EXPECT_FALSE(backend->CurrentAccount());

    auto signedIn = Await<Account>(*backend, [&](auto done) { backend->SignInAnonymously(done); });
    ASSERT_TRUE(signedIn.Completed());
    // Copied out, because it is compared with the account of a second backend further down.
    const std::string id = signedIn.value.userId;
    EXPECT_EQ(id.size(), 28u);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c); }));
    EXPECT_EQ(signedIn.value.displayName, "");
    EXPECT_TRUE(Await<Nothing>(*backend, [&](auto done) {
                    backend->SetProfileDisplayName(signedIn.value, "Ann", done);
                }).Completed());

    // The new backend is built before the assignment destroys the old one, so the account must
    // already be on file by then, not written at shutdown.
    backend = Open(tw);
    ASSERT_TRUE(backend->CurrentAccount());
    EXPECT_EQ(backend->CurrentAccount()->userId, id);
    EXPECT_EQ(backend->CurrentAccount()->displayName, "Ann");
    // Signing in again keeps the account rather than losing its entries.
    EXPECT_EQ(Await<Account>(*backend, [&](auto done) { backend->SignInAnonymously(done); }).value.userId, id);
    // Another account's profile is not this one's to change.
    EXPECT_EQ(Await<Nothing>(*backend,
                             [&](auto done) {
                                 // The account is given by its id, and one that differs from the
                                 // signed-in id must be refused.
                                 backend->SetProfileDisplayName({"other", ""}, "Eve", done);
                             })
                  .status,
              RequestStatus::Failed);

    EXPECT_NE(LocalCloudBackend::NewUserId(), LocalCloudBackend::NewUserId());
}

TEST(LocalAccount, DamagedAccountFileSignsOutAndIsKept) {
    veltrane::testlog::ExpectLoggedError("account.json is damaged");
    veltrane::testlog::ExpectLoggedError("account.json cannot be used");
    const char* damaged[] = {"{", "[]", R"({"userId":"a/b"})", R"({"displayName":"x"})",
                             R"({"userId":"ok","displayName":3})"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        rt::TestWorld tw;
        ASSERT_TRUE(tw.Data().Write(LocalCloudBackend::accountFileName, text));
        auto backend = Open(tw);
        EXPECT_FALSE(backend->CurrentAccount());
        EXPECT_TRUE(tw.LogContains("Local account file /account.json is damaged"));
        ASSERT_EQ(tw.Data().DamagedCopies("/account.json").size(), 1u);
        EXPECT_EQ(tw.Data().Read(tw.Data().DamagedCopies("/account.json")[0]), text);
        EXPECT_TRUE(Await<Account>(*backend, [&](auto done) { backend->SignInAnonymously(done); }).Completed());
    }
}

// Deleting the account takes the player's node and every board entry keyed by the id, kept
// directly or per day, and forgets the account; nobody else's entries and no look-alike key go.
TEST(LocalAccount, DeletingTheAccountErasesItsDataEverywhere) {
    veltrane::testlog::ExpectLoggedError("no account is signed in");
    rt::TestWorld tw;
    auto backend = Open(tw);
    EXPECT_EQ(Await<Nothing>(*backend, [&](auto done) { backend->DeleteAccount(done); }).status, RequestStatus::Failed)
        << "nothing to delete before a sign-in";
    const std::string id = Await<Account>(*backend, [&](auto done) { backend->SignInAnonymously(done); }).value.userId;
    const nlohmann::json mine = {{"userID", id}, {"score", 5}}, theirs = {{"userID", "other"}, {"score", 7}};
    ASSERT_TRUE(
        SetJson(*backend, backend->Root(),
                {{"users", {{id, {{"displayName", "Ann"}}}, {"other", {{"displayName", "Bob"}}}}},
                 {"leaderBoardEasyNew", {{id, mine}, {"other", theirs}, {id + "x", theirs}}},
                 {"leaderBoardDaily", {{"2026-12-24", {{id, mine}, {"other", theirs}}}, {"2026-12-25", {{id, mine}}}}},
                 {"version", {{"android", "1.4"}}}})
            .Completed());

    ASSERT_TRUE(Await<Nothing>(*backend, [&](auto done) { backend->DeleteAccount(done); }).Completed());
    EXPECT_FALSE(backend->CurrentAccount());
    EXPECT_FALSE(tw.Data().Exists(LocalCloudBackend::accountFileName));
    const nlohmann::json left = Get(*backend, backend->Root()).value.value;
    EXPECT_EQ(left, nlohmann::json({{"users", {{"other", {{"displayName", "Bob"}}}}},
                                    {"leaderBoardEasyNew", {{"other", theirs}, {id + "x", theirs}}},
                                    {"leaderBoardDaily", {{"2026-12-24", {{"other", theirs}}}}},
                                    {"version", {{"android", "1.4"}}}}));
    // The next sign-in is a new account.
    EXPECT_NE(Await<Account>(*backend, [&](auto done) { backend->SignInAnonymously(done); }).value.userId, id);
}

TEST(LocalAnalytics, OneTimestampedLinePerEvent) {
    rt::TestWorld tw;
    auto backend = Open(tw);
    backend->LogEvent("loggedIn_Android_1_0");
    // The line break must come out as a question mark; otherwise this one event would make two
    // lines, the second looking like an entry of its own.
    backend->LogEvent("Rate\nforged 2000-01-01 line");
    // A missing log reads as empty text, which gives no lines and fails the count below.
    std::istringstream lines(tw.Data().Read(LocalCloudBackend::analyticsFileName).value_or(""));
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line)) got.push_back(line);
    ASSERT_EQ(got.size(), 2u);
    // Only the length is compared, since the time itself varies: 24 characters of timestamp, a
    // space and the event name. The T at index 10 follows the ten characters of the date.
    EXPECT_EQ(got[0].size(), std::string("2024-01-01T00:00:00.000Z loggedIn_Android_1_0").size());
    EXPECT_EQ(got[0][10], 'T');
    EXPECT_TRUE(got[0].ends_with("Z loggedIn_Android_1_0"));
    EXPECT_TRUE(got[1].ends_with(" Rate?forged 2000-01-01 line"));
}

}  // namespace
}  // namespace veltrane::cloud
