/*
 * Answers HTTP requests from a background thread, so that a test can drive a real client over a
 * real socket. The constructor opens the port and starts the thread, which accepts one connection,
 * reads one request, records it, asks the handler and writes the reply before it accepts the next.
 * The handler therefore runs on that thread, not on the test's. The stop flag ends each of the
 * loops, and the mutex guards the recorded requests.
 */
#pragma once
// A tiny HTTP server on a free loopback port, for tests of the online client: each request
// (method, path with query, body) goes to a handler that answers, or hangs, or sends a huge
// body. One connection at a time is plenty for these tests.
#include <poll.h>
#include <unistd.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace veltrane::cloud::testing {

struct StubRequest {
    std::string method;
    std::string target;  ///< path and query
    std::string body;
    // Without a '?' find gives npos and substr keeps the whole target; "/a?b=1" gives "/a".
    std::string Path() const { return target.substr(0, target.find('?')); }
};

struct StubAnswer {
    int status = 200;
    std::string body = "null";
    bool hang = false;          ///< read the request, never answer
    std::size_t hugeBytes = 0;  ///< send a JSON string of this many bytes instead of the body
};

class StubHttpServer {
public:
    using Handler = std::function<StubAnswer(const StubRequest&)>;

    explicit StubHttpServer(Handler h) : handler(std::move(h)) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener, 16);
        // The bind left the port at zero, so the system picked one; it must be read back before
        // Url() can name it.
        socklen_t len = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // Started in the body, once every member is built, because Run() also uses members
        // declared after the thread.
        worker = std::thread([this] { Run(); });
    }
    ~StubHttpServer() {
        // Set before the join, or Run() would not return. The hung sockets wait until after it,
        // when no thread can still add to the list.
        stop = true;
        worker.join();
        for (int fd : hung) ::close(fd);
        ::close(listener);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::vector<StubRequest> Requests() {
        std::lock_guard lock(mutex);
        return seen;
    }

private:
    void Run() {
        while (!stop) {
            pollfd p{listener, POLLIN, 0};
            // The 50 ms limit lets the loop notice the stop flag while no client connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) continue;
            Serve(fd);
        }
    }

    void Serve(int fd) {
        std::string data;
        char buf[8192];
        size_t headerEnd = std::string::npos, need = 0;
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            data.append(buf, static_cast<size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                const size_t cl = data.find("Content-Length: ");
                need = cl != std::string::npos && cl < headerEnd ? std::stoul(data.substr(cl + 16)) : 0;
            }
            // The 4 is the blank line's own length: with headerEnd 100 and a body of 20, reading
            // ends at 124 bytes.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + need) break;
        }
        if (headerEnd == std::string::npos) {
            ::close(fd);
            return;
        }
        StubRequest r;
        const std::string line = data.substr(0, data.find("\r\n"));
        r.method = line.substr(0, line.find(' '));
        // In "GET /a?b=1 HTTP/1.1" the target starts at 4 and the last space is at 10, so its
        // length is 10 - 3 - 1 = 6.
        r.target = line.substr(r.method.size() + 1, line.rfind(' ') - r.method.size() - 1);
        r.body = data.substr(headerEnd + 4, need);
        {
            // Released before the handler runs, so a handler may itself call Requests().
            std::lock_guard lock(mutex);
            seen.push_back(r);
        }
        const StubAnswer a = handler(r);
        if (a.hang) {
            // Left open so that the client keeps waiting instead of seeing a closed connection.
            hung.push_back(fd);
            return;
        }
        std::string body = a.body;
        if (a.hugeBytes) body = "\"" + std::string(a.hugeBytes, 'x') + "\"";
        const std::string head = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Type: application/json\r\n" +
                                 "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
        WriteAll(fd, head + body);
        ::close(fd);
    }

    void WriteAll(int fd, const std::string& s) {
        size_t off = 0;
        while (off < s.size() && !stop) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            // With MSG_NOSIGNAL a client that has hung up gives an error here, not a SIGPIPE that
            // would end the test process.
            const ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return;
            off += static_cast<size_t>(n);
        }
    }

    Handler handler;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread worker;
    std::mutex mutex;
    std::vector<StubRequest> seen;
    std::vector<int> hung;
};

}  // namespace veltrane::cloud::testing
