// The server at its network edge: per-client limits on sign-ups, writes and analytics (behind a
// trusted proxy too), the client's address in the access log, and a database that never answers.
#include <unistd.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

ServerProcess StartWith(const TempDir& dir, const std::string& settings) {
    std::ofstream(dir.Path() + "/rules.json") << R"({"rules": {"open": {".read": true, ".write": true}}})";
    std::ofstream(dir.Path() + "/server.conf") << settings;
    return ServerProcess({"--rules", dir.Path() + "/rules.json", "--config", dir.Path() + "/server.conf"});
}

Reply From(HttpClient& c, const std::string& method, const std::string& target, const std::string& forwardedFor,
           const std::string& body = "{}") {
    std::map<std::string, std::string> headers;
    if (!forwardedFor.empty()) headers["X-Forwarded-For"] = forwardedFor;
    return c.Send(method, target, body, headers);
}

TEST(NetworkEdge, SignUpsAndWritesPerClientAre429WithRetryAfter) {
    TempDir dir;
    ServerProcess server = StartWith(dir,
                                     "signup_burst = 3\nsignups_per_minute = 1\nwrite_burst = 5\n"
                                     "writes_per_second = 1\n");
    HttpClient c(server.Port());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(From(c, "POST", "/v1/accounts:signUp", "").status, 200);
    // A client naming another address is not believed: the peer is no trusted proxy.
    Reply refused = From(c, "POST", "/v1/accounts:signUp", "203.0.113.9");
    EXPECT_EQ(refused.status, 429);
    EXPECT_GE(std::stoi(refused.headers["retry-after"]), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(From(c, "PUT", "/open/n.json", "", "1").status, 200);
    Reply busy = From(c, "PATCH", "/open.json", "", R"({"n":2})");
    EXPECT_EQ(busy.status, 429);
    EXPECT_EQ(busy.headers["retry-after"], "1");
    EXPECT_EQ(From(c, "GET", "/open/n.json", "").body, "1");  // reads are not limited
}

TEST(NetworkEdge, BehindATrustedProxyEachForwardedClientHasItsOwnBucket) {
    TempDir dir;
    ServerProcess server = StartWith(dir, "trusted_proxies = 127.0.0.1\nsignup_burst = 2\nsignups_per_minute = 1\n");
    HttpClient c(server.Port());
    // The client's own X-Forwarded-For entries before the proxy's are not trusted.
    const std::vector<std::pair<std::string, int>> cases = {
        {"198.51.100.1", 200}, {"10.9.9.9, 198.51.100.1", 200},
        {"198.51.100.1", 429}, {"198.51.100.2", 200},
        {"2001:db8::1", 200},  {"2001:db8::2", 200},
        {"2001:db8::3", 429},  // the same /64
    };
    for (const auto& [forwarded, status] : cases)
        EXPECT_EQ(From(c, "POST", "/v1/accounts:signUp", forwarded).status, status) << forwarded;
    // The access log names the forwarded client.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_NE(server.Stderr().find("198.51.100.2 POST /v1/accounts:signUp 200"), std::string::npos) << server.Stderr();
}

TEST(NetworkEdge, AnalyticsKeepAtMostTheDaysAndEachClientsShare) {
    TempDir dir;
    ServerProcess server = StartWith(
        dir, "trusted_proxies = 127.0.0.1\nanalytics_events_per_day = 50\nanalytics_events_per_client = 30\n");
    HttpClient c(server.Port());
    Json batch = {{"client_id", "c"}, {"events", Json::array()}};
    for (int i = 0; i < 25; ++i) batch["events"].push_back({{"name", "level_end"}});
    for (const char* client : {"198.51.100.1", "198.51.100.1", "198.51.100.2", "198.51.100.3"})
        EXPECT_EQ(From(c, "POST", "/collect", client, batch.dump()).status, 204);
    std::string out;
    ASSERT_EQ(RunServerCommand({"--database", server.Database(), "admin", "analytics"}, &out), 0);
    // 30 from the first client (its share), 20 from the second (the day's rest), none after.
    EXPECT_NE(out.find("  level_end\t50\n"), std::string::npos) << out;
}

TEST(NetworkEdge, ADatabaseThatNeverAnswersFailsTheStartWithinTheTimeout) {
    // Accepts connections and never says a word.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 16), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::string url = "postgresql://nobody@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/silent";
    TempDir dir;
    std::ofstream(dir.Path() + "/server.conf") << "database_connect_timeout_s = 2\n";
    auto start = std::chrono::steady_clock::now();
    std::string err;
    int status = RunServerCommand({"--listen", "127.0.0.1:0", "--data-dir", dir.Path(), "--database", url, "--config",
                                   dir.Path() + "/server.conf"},
                                  nullptr, &err);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(listener);
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("cannot connect to PostgreSQL"), std::string::npos) << err;
    EXPECT_LT(seconds, 10.0);
}

}  // namespace
}  // namespace vstest
