#pragma once
// HTTP/1.1 over Asio with Beast: keep-alive, a deadline for reading each request and for idling
// between requests, bounded header and body sizes and a bounded number of connections, in all
// and per client address (see ConnectionLimits). Requests are answered on a small pool of
// threads; a slow client only ever holds its own connection.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "server/service/HttpMessage.h"
#include "server/service/ServerConfig.h"

namespace vs {

class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    /// Requests it picks (slow ones: a leaderboard write whose replay is played) are answered on
    /// a pool of their own, so the request threads never wait for them.
    struct Offload {
        std::function<bool(const HttpRequest&)> wanted;
        unsigned threads = 2;
        std::size_t maxWaiting = 64;  ///< more waiting are answered 503 at once
    };

    HttpServer(const ServerConfig& config, Handler handler);
    HttpServer(const ServerConfig& config, Handler handler, Offload offload);
    ~HttpServer();

    /// Binds the listening socket; false with a reason.
    bool Listen(std::string& error);
    /// "ADDRESS:PORT" as bound (the port chosen when 0 was asked for).
    std::string BoundAddress() const;
    /// Serves until Stop (or SIGTERM/SIGINT when catchSignals): stops accepting, lets requests
    /// in flight finish, closes idle connections, then returns.
    void Run(bool catchSignals);
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace vs
