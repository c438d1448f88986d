// Hostile and broken clients: malformed requests, oversized bodies and headers, deep nesting,
// a thousand slow connections, and a kill -9 in the middle of writes. The server answers each with
// a clear error, keeps serving, and loses nothing it acknowledged.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

// Opens a single subtree to everyone, so these tests need no accounts or tokens.
const char* kOpenRules = R"({"rules": {"open": {".read": true, ".write": true}}})";

// The server is optional so that a test can pick its configuration, or start a second one on the
// same data. dir is declared first and so outlives the server that works in it.
class BadInputTest : public ::testing::Test {
protected:
    // config is appended as whole lines, each ending in a newline. The data lives in dir, which
    // lets a test restart on it later.
    void Start(const std::string& config = "") {
        std::ofstream(dir.Path() + "/rules.json") << kOpenRules;
        std::ofstream(dir.Path() + "/server.conf") << "access_log = false\n" << config;
        server.emplace(
            std::vector<std::string>{"--rules", dir.Path() + "/rules.json", "--config", dir.Path() + "/server.conf"},
            dir.Path());
    }
    // Uses a connection of its own and a real write, so it proves more than an open port. It
    // leaves /open/alive behind, so checks for an empty tree must come before it.
    void ExpectServing() {
        HttpClient c(server->Port());
        Reply r = c.Send("PUT", "/open/alive.json", "true");
        EXPECT_EQ(r.status, 200) << server->Stderr();
    }
    TempDir dir;
    std::optional<ServerProcess> server;
};

TEST_F(BadInputTest, MalformedRequestsGetAnErrorAndTheServerGoesOn) {
    Start();
    // Among the rows are two lengths that contradict each other, a chunk size that isn't
    // hexadecimal, and a header of 64 KiB, which has its own status, 431.
    const std::pair<std::string, int> cases[] = {
        {"NONSENSE\r\n\r\n", 400},
        {"GET /open.json HTTP/9.9\r\n\r\n", 400},
        {"GET /open.json HTTP/1.1\r\nContent-Length: -4\r\n\r\n", 400},
        {"GET /open.json HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nabcdef", 400},
        {"PUT /open/x.json HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
        {"GET /open.json HTTP/1.1\r\nX-Big: " + std::string(64 * 1024, 'a') + "\r\n\r\n", 431},
    };
    // Each case gets a new connection, so a broken request can't spoil the one after it. The
    // message shows only 60 bytes, to keep the huge header out of the output.
    for (const auto& [bytes, status] : cases) {
        HttpClient c(server->Port());
        Reply r = c.SendRaw(bytes);
        EXPECT_EQ(r.status, status) << bytes.substr(0, 60);
    }
    ExpectServing();
}

TEST_F(BadInputTest, AConnectionClosedBeforeItsRequestLeavesAClearLineOrNone) {
    std::ofstream(dir.Path() + "/rules.json") << kOpenRules;
    server.emplace(std::vector<std::string>{"--rules", dir.Path() + "/rules.json"}, dir.Path());
    for (const std::string& sent : {std::string(), std::string("GET /open.json HT")}) {
        const int fd = ConnectLoopback(server->Port());
        ASSERT_GE(fd, 0);
        if (!sent.empty()) {
            ASSERT_EQ(send(fd, sent.data(), sent.size(), 0), static_cast<ssize_t>(sent.size()));
        }
        close(fd);
    }
    HttpClient c(server->Port());
    EXPECT_EQ(c.SendRaw("NONSENSE\r\n\r\n").status, 400);
    ExpectServing();
    std::string log = server->Stderr();
    for (int i = 0; i < 40 && log.find("connection closed before") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the server's threads write in their time
        log = server->Stderr();
    }
    EXPECT_EQ(log.find("- - 400"), std::string::npos) << log;
    EXPECT_NE(log.find("connection closed before a whole request was read"), std::string::npos) << log;
    EXPECT_NE(log.find("- (unreadable request) 400"), std::string::npos) << log;
}

TEST_F(BadInputTest, BodiesAreRefusedBeyondTheLimitsWithoutReadingThemWhole) {
    Start();
    HttpClient c(server->Port());
    // A 100 MB body is refused from its header: the answer comes long before the bytes would.
    std::string head =
        "PUT /open/big.json HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(100 * 1024 * 1024) + "\r\n\r\n";
    // Only 1 MiB of the announced 100 is sent, so a server that waited for the rest would never
    // answer.
    Reply r = c.SendRaw(head + std::string(1 << 20, '1'));
    EXPECT_EQ(r.status, 413);
    EXPECT_NE(r.body.find("WRITE_TOO_BIG"), std::string::npos);
    // Chunked bodies are cut at the same limit.
    HttpClient chunked(server->Port());
    std::string chunk = std::string(1 << 20, '1');
    std::string bytes = "PUT /open/big.json HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    char size[16];
    // Chunk sizes are written in hexadecimal: 1 MiB becomes 100000. Twenty such chunks make 20
    // MiB, and with no Content-Length to go by the server has to count as it reads.
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    for (int i = 0; i < 20; ++i) bytes += size + chunk + "\r\n";
    EXPECT_EQ(chunked.SendRaw(bytes + "0\r\n\r\n").status, 413);
    // Nesting far past the limit is a parse error, not a crash.
    HttpClient nested(server->Port());
    // The 400000 bytes are within the size limit, so the answer is 400 for the nesting and not
    // 413.
    Reply deep = nested.Send("PUT", "/open/deep.json", std::string(200000, '[') + std::string(200000, ']'));
    EXPECT_EQ(deep.status, 400);
    EXPECT_NE(deep.body.find("couldn't parse JSON"), std::string::npos);
    // The byte c3 opens a two-byte UTF-8 sequence, but 28 can't continue one.
    Reply utf = nested.Send("PUT", "/open/s.json", "\"\xc3\x28\"");
    EXPECT_EQ(utf.status, 400);
    // The tree must still be null: none of the refused bodies left anything behind.
    EXPECT_EQ(nested.Send("GET", "/open.json").body, "{\"alive\":true}" == std::string() ? "" : "null");
    ExpectServing();
}

TEST_F(BadInputTest, AThousandSlowConnectionsDoNotHoldUpAFastClient) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max < 2200) GTEST_SKIP() << "needs 2200 descriptors, the hard limit is " << limit.rlim_max;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    // All of them from one address: let that address hold them, to show the read deadline at work.
    Start("read_timeout_ms = 2000\nmax_connections_per_address = 1100\n");

    std::vector<int> slow;
    for (int i = 0; i < 1000; ++i) {
        int fd = ConnectLoopback(server->Port());
        ASSERT_GE(fd, 0) << "connection " << i;
        slow.push_back(fd);
    }
    std::atomic<bool> stop{false};
    std::thread trickler([&] {
        const std::string request = "PUT /open/slow.json HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\ntrue";
        for (std::size_t pos = 0; pos < request.size() && !stop; ++pos) {
            for (int fd : slow) send(fd, &request[pos], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    HttpClient fast(server->Port());
    for (int i = 0; i < 50; ++i) {
        Reply r = fast.Send("PUT", "/open/fast/" + std::to_string(i) + ".json", std::to_string(i));
        ASSERT_EQ(r.status, 200) << "request " << i;
    }
    EXPECT_EQ(fast.Send("GET", "/open/fast/49.json").body, "49");
    // The read deadline ends the trickling connections: the server closes them.
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
    stop = true;
    trickler.join();
    int closed = 0;
    for (int fd : slow) {
        timeval tv{0, 200000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[256];
        ssize_t n;
        while ((n = recv(fd, buf, sizeof buf, 0)) > 0) {
        }
        if (n == 0) ++closed;
        close(fd);
    }
    EXPECT_GE(closed, 990);
    EXPECT_EQ(HttpClient(server->Port()).Send("GET", "/open/slow.json").body, "null");
    ExpectServing();
}

TEST_F(BadInputTest, KillDuringWritesLosesNothingAcknowledged) {
    Start();
    std::atomic<bool> stop{false};
    // Each writer appends to its own vector, so no lock is needed; the vectors are read only after
    // the threads are joined.
    std::vector<std::vector<int>> acked(4);
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([&, w] {
            HttpClient c(server->Port());
            for (int i = 0; !stop; ++i) {
                Reply r = c.Send("PUT", "/open/w" + std::to_string(w) + "/" + std::to_string(i) + ".json",
                                 R"({"n":)" + std::to_string(i) + R"(,"pad":"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"})");
                // The number is noted only once a 200 has arrived. A write cut off by the kill may
                // or may not be on disk, and the test makes no claim about it.
                if (r.status != 200) break;
                acked[static_cast<std::size_t>(w)].push_back(i);
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // SIGKILL can't be caught, so the server gets no chance to flush anything on its way out.
    server->Signal(SIGKILL);
    EXPECT_EQ(server->Wait(), -SIGKILL);
    stop = true;
    for (auto& t : writers) t.join();

    std::size_t total = 0;
    for (const auto& a : acked) total += a.size();
    // With nothing acknowledged the comparison below would pass without checking anything.
    ASSERT_GT(total, 10u);
    // The old object goes first, then a new server opens the same directory, where the rules file
    // from Start still lies.
    server.reset();
    server.emplace(std::vector<std::string>{"--rules", dir.Path() + "/rules.json"}, dir.Path());
    HttpClient c(server->Port());
    Json tree = c.Send("GET", "/open.json").json();
    for (int w = 0; w < 4; ++w) {
        Json written = tree["w" + std::to_string(w)];
        for (int i : acked[static_cast<std::size_t>(w)]) {
            // Children numbered from 0 upward may come back as a JSON array instead of an object,
            // so the entry is looked up by index or by key.
            Json entry = written.is_array() ? written[static_cast<std::size_t>(i)] : written[std::to_string(i)];
            ASSERT_EQ(entry["n"], i) << "writer " << w << " lost write " << i;
        }
    }
}

TEST_F(BadInputTest, ConnectionsBeyondTheLimitAreClosedAndTheRestServed) {
    // One address fills them all here: no slots kept for other addresses.
    Start("max_connections = 20\nreserved_connection_percent = 0\n");
    std::vector<std::unique_ptr<HttpClient>> clients;
    for (int i = 0; i < 20; ++i) {
        clients.push_back(std::make_unique<HttpClient>(server->Port()));
        ASSERT_EQ(clients.back()->Send("GET", "/open.json").status, 200);
    }
    HttpClient extra(server->Port());
    EXPECT_EQ(extra.Send("GET", "/open.json").status, 0);
    clients.pop_back();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(HttpClient(server->Port()).Send("GET", "/open.json").status, 200);
}

TEST_F(BadInputTest, SigtermFinishesAndExitsCleanly) {
    Start();
    ExpectServing();
    server->Signal(SIGTERM);
    // Unlike the kill above, which Wait reports as a negative signal number, a handled SIGTERM
    // ends in an ordinary exit with 0.
    EXPECT_EQ(server->Wait(), 0);
    EXPECT_NE(server->Stderr().find("stopped"), std::string::npos);
}

}  // namespace
}  // namespace vstest
