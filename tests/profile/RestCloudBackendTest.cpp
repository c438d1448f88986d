// The online client against a loopback stub: the dialect it speaks, the account it keeps, the
// one refresh on an expired token, and hostile or broken services.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "profile/cloud/rest/RestCloudBackend.h"
#include "runtime/Log.h"
#include "runtime/headless/TestWorld.h"
#include "tests/profile/StubHttpServer.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane::cloud {
namespace {

using namespace veltrane::cloud::testing;
using nlohmann::json;

// Drives RestCloudBackend over real HTTP against a stub server in the same process, and checks
// both the results it delivers and the requests it sends. Service plays a working backend, while
// single tests wrap or replace it to return errors, oversized answers or silence. Requests finish
// through the backend's queue, so Wait drains that queue until the callback has run. The account
// file in tw's data folder links one backend object to the next, and the captured log is searched
// for leaked tokens.
constexpr const char* kIdToken = "id-token-SECRET-1";
constexpr const char* kRefreshToken = "refresh-token-SECRET-2";

/// Runs one request to its completion, draining the queue as the main loop would.
template <class T, class Call>
CloudResult<T> Wait(RestCloudBackend& backend, Call call, double seconds = 10) {
    std::optional<CloudResult<T>> got;
    call([&](const CloudResult<T>& r) {
        EXPECT_FALSE(got) << "completed twice";
        got = r;
    });
    // Completions have to arrive through the queue, not from within the call itself, so callers
    // can rely on their own code finishing first.
    EXPECT_FALSE(got) << "completed inside the call";
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!got && std::chrono::steady_clock::now() < until) {
        // The callback runs here, on the test's thread, so got needs no lock.
        backend.Queue().Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(got) << "no completion in time";
    // After a timeout the test carries on with a default result, having already recorded the
    // failure.
    return got.value_or(CloudResult<T>{});
}

/// A well-behaved service: sign-up, refresh, profile update and a small tree.
StubAnswer Service(const StubRequest& r) {
    const std::string path = r.Path();
    if (path == "/v1/accounts:signUp")
        return {
            200,
            json{{"idToken", kIdToken}, {"refreshToken", kRefreshToken}, {"expiresIn", "3600"}, {"localId", "uidAnn"}}
                .dump()};
    // The refresh answer spells its members differently from the sign-up (id_token, not idToken)
    // and hands out a new ID token.
    if (path == "/v1/token")
        return {200, json{{"id_token", "id-token-SECRET-3"},
                          {"access_token", "id-token-SECRET-3"},
                          {"refresh_token", kRefreshToken},
                          {"expires_in", "3600"},
                          {"user_id", "uidAnn"}}
                         .dump()};
    if (path == "/v1/accounts:update")
        return {200, json{{"localId", "uidAnn"},
                          {"displayName", "Ann"},
                          {"idToken", kIdToken},
                          {"refreshToken", kRefreshToken},
                          {"expiresIn", "3600"}}
                         .dump()};
    // Deliberately unsorted and longer than the limit the test asks for, so the order and the cut
    // must come from the client.
    if (path == "/leaderBoardEasyNew.json")
        return {200, R"({"b":{"score":5,"displayName":"Bo"},"a":{"score":9},"c":{"score":5},"d":{"score":1}})"};
    if (r.method == "PUT") return {204, ""};
    // A JSON null means that nothing is stored at the path.
    return {200, "null"};
}

struct RestFixture : ::testing::Test {
    rt::TestWorld tw;
    std::string log;
    rt::Log::Sink previous;

    void SetUp() override {
        // The sink captures this, so TearDown has to put the previous one back before the fixture
        // is destroyed.
        previous = rt::Log::SetSink([this](bool, std::string_view line) { log += std::string(line) + "\n"; });
    }
    void TearDown() override { rt::Log::SetSink(previous); }

    // Backends opened in one test share the data folder, so a later one finds the account file an
    // earlier one wrote.
    std::unique_ptr<RestCloudBackend> Open(const std::string& url, RestCloudBackend::Limits limits = {}) {
        return std::make_unique<RestCloudBackend>(std::make_shared<MainLoopQueue>(), tw.Data(),
                                                  RestSettings::ForAddress(url), limits);
    }
    CloudResult<Account> SignIn(RestCloudBackend& b) {
        return Wait<Account>(b, [&](auto done) { b.SignInAnonymously(done); });
    }
};

TEST_F(RestFixture, SignsUpWritesWithItsTokenAndSortsTheTopList) {
    StubHttpServer server(Service);
    auto b = Open(server.Url());
    ASSERT_TRUE(SignIn(*b).Completed());
    ASSERT_TRUE(b->CurrentAccount());
    EXPECT_EQ(b->CurrentAccount()->userId, "uidAnn");

    const auto name = b->Child("users").Child("uidAnn").Child("displayName");
    EXPECT_TRUE(Wait<Nothing>(*b, [&](auto done) { b->SetValue(name, "Ann", done); }).Completed());
    EXPECT_TRUE(
        Wait<Nothing>(*b, [&](auto done) { b->SetProfileDisplayName(*b->CurrentAccount(), "Ann", done); }).Completed());
    // A successful profile update also changes the name on the account held by the backend.
    EXPECT_EQ(b->CurrentAccount()->displayName, "Ann");

    // The service sends b 5, a 9, c 5 and d 1. Sorted ascending with ties by key, that is d, b, c,
    // a; the last three are b, c, a.
    auto top = Wait<DataSnapshot>(
        *b, [&](auto done) { b->GetValue(OrderByChildLimitToLast(b->Child("leaderBoardEasyNew"), "score", 3), done); });
    ASSERT_TRUE(top.Completed()) << top.error;
    ASSERT_EQ(top.value.children.size(), 3u);  // ascending, ties by key, the lowest cut off
    EXPECT_EQ(top.value.children[0].key, "b");
    EXPECT_EQ(top.value.children[1].key, "c");
    EXPECT_EQ(top.value.children[2].key, "a");

    const auto requests = server.Requests();
    // Sign-up, write, profile update and query make four requests, so index 1 is the write.
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].target, std::string("/users/uidAnn/displayName.json?print=silent&auth=") + kIdToken);
    EXPECT_EQ(requests[1].body, "\"Ann\"");
    // The name to order by is sent as a JSON string, hence the encoded quotes (%22) around it.
    EXPECT_EQ(requests.back().target,
              std::string("/leaderBoardEasyNew.json?orderBy=%22score%22&limitToLast=3&auth=") + kIdToken);

    // The refresh token is kept for the owner only; the ID token and both secrets never
    // reach the file or the log.
    const std::string file = *tw.Data().Read(RestCloudBackend::accountFileName);
    EXPECT_NE(file.find(kRefreshToken), std::string::npos);
    EXPECT_EQ(file.find(kIdToken), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(tw.Data().FullPath(RestCloudBackend::accountFileName).c_str(), &st), 0);
    // The mask leaves just the permission bits: read and write for the owner, nothing for anyone
    // else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(log.find("SECRET"), std::string::npos) << log;
}

TEST_F(RestFixture, AKeptAccountSignsStraightInAndADeletedOneIsForgotten) {
    veltrane::testlog::ExpectLoggedError("USER_NOT_FOUND");
    std::atomic<bool> deleted{false};
    StubHttpServer server([&](const StubRequest& r) {
        if (deleted) return StubAnswer{400, R"({"error":{"code":400,"message":"USER_NOT_FOUND"}})"};
        return Service(r);
    });
    ASSERT_TRUE(SignIn(*Open(server.Url())).Completed());

    auto b = Open(server.Url());
    ASSERT_TRUE(b->CurrentAccount());
    EXPECT_EQ(b->CurrentAccount()->userId, "uidAnn");
    EXPECT_TRUE(Wait<Nothing>(*b, [&](auto done) { b->CheckReady(done); }).Completed());
    EXPECT_EQ(server.Requests().back().Path(), "/v1/token");
    EXPECT_EQ(server.Requests().back().body, std::string("grant_type=refresh_token&refresh_token=") + kRefreshToken);
    EXPECT_TRUE(b->CurrentAccount());

    // The account was deleted on the service: the next start forgets it.
    deleted = true;
    b = Open(server.Url());
    ASSERT_TRUE(b->CurrentAccount());
    EXPECT_TRUE(Wait<Nothing>(*b, [&](auto done) { b->CheckReady(done); }).Completed());
    EXPECT_FALSE(b->CurrentAccount());
    EXPECT_FALSE(tw.Data().Exists(RestCloudBackend::accountFileName));
    // Another service's account is not this one's.
    deleted = false;
    ASSERT_TRUE(SignIn(*b).Completed());
    EXPECT_FALSE(Open("http://127.0.0.1:9")->CurrentAccount());
}

TEST_F(RestFixture, AnExpiredTokenIsRefreshedOnceAndTheRequestRetriedOnce) {
    std::atomic<int> refreshes{0}, reads{0};
    StubHttpServer server([&](const StubRequest& r) {
        if (r.Path() == "/v1/token") ++refreshes;
        if (r.Path() == "/users/uidAnn.json") {
            ++reads;
            // The read is refused even after a refresh, which would keep a client without a retry
            // limit going round forever.
            return StubAnswer{401, R"({"error" : "Auth token is expired"})"};
        }
        return Service(r);
    });
    auto b = Open(server.Url());
    ASSERT_TRUE(SignIn(*b).Completed());
    auto r = Wait<DataSnapshot>(*b, [&](auto done) { b->GetValue(b->Child("users").Child("uidAnn"), done); });
    EXPECT_FALSE(r.Completed());
    EXPECT_NE(r.error.find("Auth token is expired"), std::string::npos) << r.error;
    // The sequence is read, 401, refresh, read, 401, failure: one refresh and two reads.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(reads, 2);
}

TEST_F(RestFixture, HostileOrBrokenServicesFailClearlyAndNeverHang) {
    struct Case {
        const char* name;
        StubAnswer answer;
        const char* expect;  // in the failure text
        long timeoutMs = 5000;
    };
    // Each case has to fail with its own message. The bare 42 is valid JSON, but an ordered query
    // needs children. The large answer is 50 << 20, or 52,428,800 bytes. "imed out" leaves off the
    // first letter so that either capitalisation matches, and that case sets a 400 ms limit to
    // keep the test short.
    const Case cases[] = {
        {"server error", {500, R"({"error":"boom"})"}, "HTTP 500: boom"},
        {"not json", {200, "<html>"}, "not JSON"},
        {"nested too deep", {200, std::string(100, '[') + std::string(100, ']')}, "nested deeper"},
        {"a number where children belong", {200, "42"}, "not a list of children"},
        {"bad keys", {200, R"({"a.b":{"score":1}})"}, "unusable answer"},
        {"50 MB answer", {200, "", false, 50u << 20}, "larger than"},
        {"accepts and never answers", {200, "", true}, "imed out", 400},
    };
    RestCloudBackend::Limits limits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        limits.totalTimeoutMs = c.timeoutMs;
        StubHttpServer server([&](const StubRequest&) { return c.answer; });
        auto b = Open(server.Url(), limits);
        const auto started = std::chrono::steady_clock::now();
        auto r = Wait<DataSnapshot>(*b, [&](auto done) {
            b->GetValue(OrderByChildLimitToLast(b->Child("leaderBoardEasyNew"), "score", 100), done);
        });
        EXPECT_FALSE(r.Completed());
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
        // Eight seconds lies above the 5000 ms request limit and below the 10 seconds Wait allows,
        // so the backend's own limit must have ended the request.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    }
    // A sign-up answer with the wrong types makes no account.
    StubHttpServer wrongTypes([](const StubRequest&) {
        return StubAnswer{200, R"({"idToken":7,"refreshToken":["x"],"localId":{"a":1}})"};
    });
    // limits still holds the 400 ms set by the last case.
    auto b = Open(wrongTypes.Url(), limits);
    auto s = SignIn(*b);
    EXPECT_FALSE(s.Completed());
    EXPECT_FALSE(b->CurrentAccount());
    EXPECT_FALSE(tw.Data().Exists(RestCloudBackend::accountFileName));
}

TEST_F(RestFixture, ARankIsAskedWithTheScoreAndKeyAndOnlyARankIsTaken) {
    std::string answer = R"({"above":1233,"total":48210,"exact":true})";
    StubHttpServer server([&](const StubRequest& r) {
        if (r.Path() == "/leaderBoardDaily/2027-01-02.json") return StubAnswer{200, answer};
        return Service(r);
    });
    auto b = Open(server.Url());
    ASSERT_TRUE(SignIn(*b).Completed());
    auto ask = [&] {
        return Wait<BoardRank>(*b, [&](auto done) {
            b->GetRank(OrderByChildLimitToLast(b->Root().ChildPath("leaderBoardDaily/2027-01-02"), "score", 1), 980,
                       "uidAnn", done);
        });
    };
    auto r = ask();
    ASSERT_TRUE(r.Completed()) << r.error;
    EXPECT_EQ(r.value.Place(), 1234u);
    EXPECT_EQ(r.value.total, 48210u);
    EXPECT_EQ(server.Requests().back().target,
              std::string("/leaderBoardDaily/2027-01-02.json?orderBy=%22score%22&rankOf=980%2C%22uidAnn%22&auth=") +
                  kIdToken);
    for (const char* hostile : {R"({"above":9,"total":3})", R"({"above":-1,"total":3})", "[]", "\"1\""}) {
        answer = hostile;
        auto bad = ask();
        EXPECT_FALSE(bad.Completed()) << hostile;
        EXPECT_NE(bad.error.find("unusable answer"), std::string::npos) << bad.error;
    }
}

TEST_F(RestFixture, ARefusedConnectionFailsTheReadinessCheck) {
    int port;
    {
        // The inner scope lets the stub take a free port and then closes it, leaving an address
        // where nothing listens.
        StubHttpServer server(Service);
        // Searches from the end because the scheme has a colon of its own.
        port = std::stoi(server.Url().substr(server.Url().rfind(':') + 1));
    }
    auto b = Open("http://127.0.0.1:" + std::to_string(port));
    auto r = Wait<Nothing>(*b, [&](auto done) { b->CheckReady(done); });
    EXPECT_FALSE(r.Completed());
    EXPECT_NE(r.error.find("unreachable"), std::string::npos) << r.error;
}

TEST(RestSettings, PlainHttpOnlyToThisMachineAndAConfigFileNamesTheService) {
    veltrane::testlog::ExpectLoggedError("plain http is only allowed to this machine");
    EXPECT_EQ(HttpClient::CheckUrl("https://db.example.org"), "");
    EXPECT_EQ(HttpClient::CheckUrl("http://127.0.0.1:8765"), "");
    EXPECT_EQ(HttpClient::CheckUrl("http://[::1]:8765"), "");
    EXPECT_EQ(HttpClient::CheckUrl("http://localhost:1"), "");
    EXPECT_NE(HttpClient::CheckUrl("http://db.example.org"), "");
    EXPECT_NE(HttpClient::CheckUrl("http://127.0.0.1.example.org"), "");
    EXPECT_NE(HttpClient::CheckUrl("file:///etc/passwd"), "");
    EXPECT_NE(HttpClient::CheckUrl("ftp://127.0.0.1"), "");

    RestSettings s;
    std::string error;
    ASSERT_TRUE(RestSettings::Parse("# ours\ncloud = https://db.example.org/\nkey = abc\n", s, error)) << error;
    EXPECT_EQ(s.database, "https://db.example.org");
    EXPECT_EQ(s.identity, "https://db.example.org");
    EXPECT_EQ(s.token, "https://db.example.org");
    EXPECT_EQ(s.apiKey, "abc");
    EXPECT_FALSE(RestSettings::Parse("cloud https://x\n", s, error));
    EXPECT_FALSE(RestSettings::Parse("colud = https://x\n", s, error));
    EXPECT_NE(error.find("line 1"), std::string::npos);

    rt::TestWorld tw;
    EXPECT_FALSE(RestSettings::Choose("", tw.Data()));
    tw.Data().Write(RestSettings::configFileName, "cloud = http://db.example.org\n");
    EXPECT_FALSE(RestSettings::Choose("", tw.Data()));  // refused, logged: the local service plays on
    tw.Data().Write(RestSettings::configFileName, "cloud = https://db.example.org\n");
    ASSERT_TRUE(RestSettings::Choose("", tw.Data()));
    EXPECT_EQ(RestSettings::Choose("http://127.0.0.1:9", tw.Data())->database, "http://127.0.0.1:9");
}

}  // namespace
}  // namespace veltrane::cloud
