// Limits that must hold the same on every store: the length of a leaf's path, a server-value
// increment past the numbers, analytics user ids, mistyped account bodies, and the health answer.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

class StoreLimitsTest : public ::testing::Test {
protected:
    StoreLimitsTest() : server(Start(dir)), client(server.Port()) {}
    static ServerProcess Start(const TempDir& d) {
        std::ofstream(d.Path() + "/rules.json") << R"({"rules": {"open": {".read": true, ".write": true}}})";
        return ServerProcess({"--rules", d.Path() + "/rules.json"});
    }
    int EventCount(const std::string& name) {
        std::string out;
        RunServerCommand({"--database", server.Database(), "admin", "analytics"}, &out);
        std::size_t at = out.find("  " + name + "\t");
        return at == std::string::npos ? 0 : std::stoi(out.substr(at + name.size() + 3));
    }

    TempDir dir;
    ServerProcess server;
    HttpClient client;
};

TEST_F(StoreLimitsTest, LeafPathsLongerThanTheLimitAreRefusedOnEveryStore) {
    // "/open" + two keys of 768 bytes + a last key: 2,048 bytes of path at most.
    const std::string k1(768, 'a'), k2(768, 'b');
    const std::pair<std::size_t, int> cases[] = {{504, 200}, {505, 400}};
    for (const auto& [lastKey, status] : cases) {
        Json value = {{k1, {{k2, {{std::string(lastKey, 'c'), 1}}}}}};
        Reply put = client.Send("PUT", "/open.json", value.dump());
        EXPECT_EQ(put.status, status) << lastKey << " " << put.body;
        if (status == 400) {
            EXPECT_EQ(put.json()["error"], "Invalid path: Invalid token in path");
        }
    }
    // The refused write changed nothing: the accepted one is still there, whole.
    EXPECT_EQ(client.Send("GET", "/open.json").json(), Json({{k1, {{k2, {{std::string(504, 'c'), 1}}}}}}));
}

TEST_F(StoreLimitsTest, IncrementBeyondTheDoublesIsRefusedAndInt64OverflowBecomesADouble) {
    ASSERT_EQ(client.Send("PUT", "/open/big.json", "1.5e308").status, 200);
    Reply r = client.Send("PUT", "/open/big.json", R"({".sv":{"increment":1.5e308}})");
    EXPECT_EQ(r.status, 400) << r.body;
    EXPECT_EQ(client.Send("GET", "/open/big.json").json(), Json(1.5e308));
    ASSERT_EQ(client.Send("PUT", "/open/n.json", "9223372036854775807").status, 200);
    EXPECT_EQ(client.Send("PUT", "/open/n.json", R"({".sv":{"increment":1}})").json(), Json(9223372036854775808.0));
}

TEST_F(StoreLimitsTest, AnalyticsUserIdIsCutOnACharacterBoundary) {
    // 255 bytes and a two-byte character: a cut at 256 bytes would split it.
    Json batch = {{"user_id", std::string(255, 'u') + "\xC3\xA9"}, {"events", {{{"name", "level_end"}}}}};
    EXPECT_EQ(client.Send("POST", "/collect", batch.dump()).status, 204);
    EXPECT_EQ(EventCount("level_end"), 1);
}

TEST_F(StoreLimitsTest, MistypedAccountFieldsAnswer400) {
    Json account = client.Send("POST", "/v1/accounts:signUp", "{}").json();
    std::string idToken = account["idToken"];
    const std::pair<const char*, Json> cases[] = {
        {"/v1/accounts:signUp", {{"returnSecureToken", "yes"}}},
        {"/v1/token", {{"grant_type", 1}, {"refresh_token", "x"}}},
        {"/v1/token", {{"grant_type", "refresh_token"}, {"refresh_token", {{"a", 1}}}}},
        {"/v1/accounts:update", {{"idToken", idToken}, {"returnSecureToken", 1}}},
        {"/v1/accounts:update", {{"idToken", idToken}, {"deleteAttribute", "DISPLAY_NAME"}}},
        {"/v1/accounts:update", {{"idToken", idToken}, {"deleteAttribute", {7}}}},
    };
    for (const auto& [path, body] : cases) {
        Reply r = client.Send("POST", path, body.dump());
        EXPECT_EQ(r.status, 400) << path << " " << body.dump();
        std::string message = r.json()["error"]["message"].is_string() ? r.json()["error"]["message"] : "";
        EXPECT_EQ(message.rfind("Invalid JSON payload received.", 0), 0u) << message;
    }
}

TEST_F(StoreLimitsTest, HealthFollowsTheDatabase) {
    Reply ok = client.Send("GET", "/healthz");
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "ok\n");
    if (!UsingPostgres()) return;
    // Connections to the database end and new ones are refused: unhealthy, then healthy again.
    std::string url = server.Database(), name = url.substr(url.rfind('/') + 1);
    std::string admin = url.substr(0, url.rfind('/') + 1) + "postgres";
    auto sql = [&](const std::string& statement) {
        ASSERT_EQ(std::system(("psql -q -d '" + admin + "' -c \"" + statement + "\" >/dev/null").c_str()), 0);
    };
    sql("ALTER DATABASE " + name + " ALLOW_CONNECTIONS false");
    sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name + "'");
    EXPECT_EQ(client.Send("GET", "/healthz").status, 503);
    EXPECT_EQ(client.Send("GET", "/healthz").status, 503);
    sql("ALTER DATABASE " + name + " ALLOW_CONNECTIONS true");
    EXPECT_EQ(client.Send("GET", "/healthz").status, 200);
}

TEST(StoreTimeouts, AHangingDatabaseAnswers503WithinTheStatementTimeout) {
    if (!UsingPostgres()) GTEST_SKIP() << "PostgreSQL only";
    TempDir dir;
    std::ofstream(dir.Path() + "/rules.json") << R"({"rules": {"open": {".read": true, ".write": true}}})";
    std::ofstream(dir.Path() + "/server.conf") << "database_statement_timeout_ms = 1000\n";
    ServerProcess server({"--rules", dir.Path() + "/rules.json", "--config", dir.Path() + "/server.conf"});
    HttpClient c(server.Port());
    ASSERT_EQ(c.Send("PUT", "/open/a.json", "1").status, 200);
    // Another session holds the tree's table for five seconds: to the server the database hangs.
    std::string lock = "psql -q -d '" + server.Database() +
                       "' -c 'BEGIN; LOCK TABLE nodes IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(5); COMMIT;' "
                       ">/dev/null 2>&1 & echo $!";
    FILE* p = popen(lock.c_str(), "r");
    ASSERT_TRUE(p);
    char pid[32] = {};
    ASSERT_TRUE(std::fgets(pid, sizeof pid, p));
    pclose(p);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.Send("PUT", "/open/a.json", "2").status, 503);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
    kill(std::stoi(pid), SIGTERM);
}

}  // namespace
}  // namespace vstest
