// One account against everyone else's room: a quota on the account's own data, limits on what
// one request may write (so no write holds the write lock for long), and deletes that still go
// through when the quota or the disk is full.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <fstream>
#include <optional>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

struct Player {
    std::string uid, idToken;
};

class QuotaTest : public ::testing::Test {
protected:
    void Start(const std::string& config) {
        server.reset();
        std::ofstream(dir.Path() + "/server.conf") << "access_log = false\n" << config;
        server.emplace(std::vector<std::string>{"--config", dir.Path() + "/server.conf"}, dir.Path());
        client.emplace(server->Port());
    }
    Player SignUp() {
        Reply r = client->Send("POST", "/v1/accounts:signUp?key=k", R"({"returnSecureToken":true})");
        EXPECT_EQ(r.status, 200) << r.body;
        return {r.json()["localId"], r.json()["idToken"]};
    }
    Reply Send(const std::string& method, const Player& p, const std::string& path, const std::string& body = "") {
        return client->Send(method, path + ".json?auth=" + p.idToken, body);
    }
    static std::string Text(std::size_t n) { return Json(std::string(n, 'x')).dump(); }
    static std::string Leaves(int n) {
        Json o = Json::object();
        for (int i = 0; i < n; ++i) o["k" + std::to_string(i)] = i;
        return o.dump();
    }

    TempDir dir;
    std::optional<ServerProcess> server;
    std::optional<HttpClient> client;
};

TEST_F(QuotaTest, AnAccountsOwnDataStopsGrowingAtItsQuotaButCanShrink) {
    Start("account_quota_bytes = 4000\n");
    Player a = SignUp(), b = SignUp();
    const std::string own = "/users/" + a.uid;
    ASSERT_EQ(Send("PUT", a, own + "/notes/one", Text(3000)).status, 200) << server->Stderr();
    // Growing past the quota is refused, by any spelling of the write.
    Reply over = Send("PUT", a, own + "/notes/two", Text(1500));
    EXPECT_EQ(over.status, 400);
    EXPECT_NE(over.json()["error"].get<std::string>().find("QUOTA_EXCEEDED"), std::string::npos) << over.body;
    EXPECT_EQ(Send("PATCH", a, "", Json{{"users/" + a.uid + "/notes/two", std::string(1500, 'x')}}.dump()).status, 400);
    EXPECT_EQ(Send("POST", a, own + "/notes", Text(1500)).status, 400);
    // Another account has its own room; the full one can still replace and remove.
    EXPECT_EQ(Send("PUT", b, "/users/" + b.uid + "/notes/one", Text(3000)).status, 200);
    EXPECT_EQ(Send("PUT", a, own + "/notes/one", Text(3500)).status, 200);
    EXPECT_EQ(Send("DELETE", a, own + "/notes/one").status, 200);
    EXPECT_EQ(Send("PUT", a, own + "/notes/two", Text(1500)).status, 200);
    EXPECT_EQ(Send("GET", a, own + "/notes").json(), Json({{"two", std::string(1500, 'x')}}));

    // Data kept from before a lower quota: smaller writes and removals pass, growth does not.
    ASSERT_EQ(Send("PUT", a, own + "/notes/one", Text(2000)).status, 200);
    Start("account_quota_bytes = 1000\n");
    EXPECT_EQ(Send("PUT", a, own + "/notes/three", Text(10)).status, 400);
    EXPECT_EQ(Send("PUT", a, own + "/notes/one", Text(1000)).status, 200);
    EXPECT_EQ(Send("PATCH", a, own + "/notes", R"({"one":null,"two":null})").status, 200);
    EXPECT_EQ(Send("PUT", a, own + "/displayName", "\"Alice\"").status, 200);
}

TEST_F(QuotaTest, OneRequestWritesAtMostItsLeavesAndBytes) {
    Start("account_quota_bytes = 0\nmax_write_leaves = 50\nmax_write_bytes = 3000\n");
    Player a = SignUp();
    const std::string own = "/users/" + a.uid;
    const struct {
        const char* method;
        std::string path, body;
        int status;
    } cases[] = {
        {"PUT", own + "/many", Leaves(50), 200},
        {"PUT", own + "/many", Leaves(51), 400},
        {"PATCH", own, Json{{"a", Json::parse(Leaves(30))}, {"b", Json::parse(Leaves(21))}}.dump(), 400},
        {"PUT", own + "/long", Text(2900), 200},
        {"PUT", own + "/long", Text(3100), 400},
        {"PATCH", own, Json{{"x", std::string(1600, 'x')}, {"y", std::string(1600, 'y')}}.dump(), 400},
        {"DELETE", own, "", 200},
    };
    for (const auto& c : cases) {
        Reply r = Send(c.method, a, c.path, c.body);
        EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << " " << c.body.size() << " bytes";
        if (c.status == 400) {
            EXPECT_NE(r.body.find("WRITE_TOO_BIG"), std::string::npos) << r.body;
        }
    }
}

TEST_F(QuotaTest, AHugeObjectIsRefusedBeforeItCanHoldOtherWriters) {
    Start("");  // the shipped limits
    Player a = SignUp(), b = SignUp();
    Reply huge = Send("PUT", a, "/users/" + a.uid + "/big", Leaves(100000));
    EXPECT_EQ(huge.status, 400);
    EXPECT_NE(huge.body.find("WRITE_TOO_BIG"), std::string::npos) << huge.body;
    // Connected only now: a connection left silent meanwhile would meet the first-byte limit
    // on a slow (sanitized, busy) run.
    HttpClient other(server->Port());
    EXPECT_EQ(other.Send("PUT", "/users/" + b.uid + "/displayName.json?auth=" + b.idToken, "\"Bob\"").status, 200);
    EXPECT_EQ(Send("GET", a, "/users/" + a.uid + "/big").body, "null");
}

TEST_F(QuotaTest, DeletesAreTakenWhenTheDiskIsNearlyFull) {
    if (UsingPostgres()) GTEST_SKIP() << "the free disk is PostgreSQL's own to watch";
    Start("");
    Player a = SignUp();
    const std::string own = "/users/" + a.uid;
    ASSERT_EQ(Send("PUT", a, own, R"({"one":1,"two":2,"three":3,"four":4})").status, 200);
    // A mark above what the disk has free: the server sees its disk as full.
    struct statvfs disk {};
    ASSERT_EQ(statvfs(dir.Path().c_str(), &disk), 0);
    std::uint64_t mark = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize + (1ULL << 30);
    if (mark > 999999999999ULL) GTEST_SKIP() << "more free disk than the setting can name";
    Start("min_free_disk_bytes = " + std::to_string(mark) + "\n");

    Reply full = Send("PUT", a, own + "/five", "5");
    EXPECT_EQ(full.status, 503);
    EXPECT_NE(full.body.find("disk is nearly full"), std::string::npos) << full.body;
    EXPECT_EQ(Send("PATCH", a, own, R"({"six":6,"one":null})").status, 503);
    EXPECT_EQ(Send("DELETE", a, own + "/one").status, 200);
    EXPECT_EQ(Send("PUT", a, own + "/two", "null").status, 200);
    EXPECT_EQ(Send("PATCH", a, own, R"({"three":null})").status, 200);
    EXPECT_EQ(Send("GET", a, own).json(), Json({{"four", 4}}));
    EXPECT_NE(server->Stderr().find("only deletes are taken"), std::string::npos);
}

}  // namespace
}  // namespace vstest
