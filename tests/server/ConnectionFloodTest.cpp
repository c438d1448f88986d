// One hostile client opening connections it never uses: the server keeps only a few of them,
// drops the idle ones quickly, and a client from another address is answered all the while.
// 127.0.0.1, 127.0.0.3 and 127.0.0.4 play the flooders, 127.0.0.2 the ordinary player.
#include <gtest/gtest.h>

#include <unistd.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

using Clock = std::chrono::steady_clock;

// A connection to the server on 127.0.0.1 from the given loopback source address.
int ConnectFrom(const char* source, std::uint16_t port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// True once the server has closed its end (the socket reads end-of-stream or a reset).
bool ClosedByServer(int fd) {
    char byte;
    ssize_t n = recv(fd, &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// One GET on a fresh connection from `source`; the status, or 0 when refused or unanswered.
int GetFrom(const char* source, std::uint16_t port, const std::string& target) {
    int fd = ConnectFrom(source, port);
    if (fd < 0) return 0;
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buf[4096];
    ssize_t n;
    while ((n = recv(fd, buf, sizeof buf, 0)) > 0) answer.append(buf, static_cast<std::size_t>(n));
    close(fd);
    if (answer.rfind("HTTP/1.1 ", 0) != 0) return 0;
    return std::atoi(answer.c_str() + 9);
}

struct Flooder {
    const char* address;
    std::vector<int> fds;
    int Kept() const {
        int kept = 0;
        for (int fd : fds) kept += ClosedByServer(fd) ? 0 : 1;
        return kept;
    }
    ~Flooder() {
        for (int fd : fds) close(fd);
    }
};

TEST(ConnectionFlood, IdleConnectionsFromOneAddressAreBoundedInCountAndTime) {
    TempDir dir;
    std::ofstream(dir.Path() + "/rules.json") << R"({"rules": {"open": {".read": true, ".write": true}}})";
    // 60 slots: 48 shared, 12 kept for addresses that hold none; 20 for any one address.
    std::ofstream(dir.Path() + "/server.conf") << "access_log = false\nmax_connections = 60\n"
                                                  "max_connections_per_address = 20\n"
                                                  "reserved_connection_percent = 20\n"
                                                  "first_byte_timeout_ms = 1500\nidle_timeout_ms = 60000\n";
    ServerProcess server({"--rules", dir.Path() + "/rules.json", "--config", dir.Path() + "/server.conf"}, dir.Path());
    ASSERT_EQ(GetFrom("127.0.0.2", server.Port(), "/open.json"), 200) << server.Stderr();

    Flooder flooders[] = {{"127.0.0.1", {}}, {"127.0.0.3", {}}, {"127.0.0.4", {}}};
    for (auto& f : flooders)
        for (int i = 0; i < 100; ++i) {
            int fd = ConnectFrom(f.address, server.Port());
            ASSERT_GE(fd, 0) << f.address << " connection " << i;
            f.fds.push_back(fd);
        }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto flooded = Clock::now();
    int kept = 0;
    for (const auto& f : flooders) {
        EXPECT_LE(f.Kept(), 20) << f.address;
        kept += f.Kept();
    }
    EXPECT_LE(kept, 48) << "the flood reached the slots kept for new addresses";
    EXPECT_GE(kept, 40);

    // A flooder renewing its connections as fast as they close, while the player plays on.
    std::atomic<bool> stop{false};
    std::thread renewer([&] {
        while (!stop) {
            for (int& fd : flooders[0].fds)
                if (ClosedByServer(fd)) {
                    close(fd);
                    fd = ConnectFrom(flooders[0].address, server.Port());
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(GetFrom("127.0.0.2", server.Port(), "/open.json"), 200) << "request " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stop = true;
    renewer.join();

    // The quiet flooders are dropped soon after the first-request wait, not after the idle time.
    auto allClosed = [&] {
        for (std::size_t f = 1; f < std::size(flooders); ++f)
            if (flooders[f].Kept() > 0) return false;
        return true;
    };
    while (!allClosed() && Clock::now() - flooded < std::chrono::seconds(8))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(allClosed());
    EXPECT_LT(Clock::now() - flooded, std::chrono::seconds(8));
    EXPECT_EQ(GetFrom("127.0.0.2", server.Port(), "/open.json"), 200);
}

TEST(ConnectionFlood, AKeptAliveClientKeepsItsConnectionPastTheFirstRequestWait) {
    TempDir dir;
    std::ofstream(dir.Path() + "/server.conf") << "access_log = false\nfirst_byte_timeout_ms = 300\n";
    ServerProcess server({"--config", dir.Path() + "/server.conf"}, dir.Path());
    HttpClient client(server.Port());
    ASSERT_EQ(client.Send("GET", "/version.json").status, 200) << server.Stderr();
    int fd = ConnectLoopback(server.Port());
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    // The answered connection waits the idle time; the silent one was closed.
    EXPECT_EQ(client.Send("GET", "/version.json").status, 200);
    EXPECT_TRUE(ClosedByServer(fd));
    close(fd);
}

}  // namespace
}  // namespace vstest
