#include "server/http/HttpServer.h"

#include <array>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

#include "server/dialect/ApiError.h"
#include "server/dialect/Render.h"
#include "server/http/ConnectionLimits.h"
#include "server/service/ClientAddress.h"
#include "server/service/Service.h"

namespace vs {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

class Session;

struct HttpServer::Impl {
    Impl(const ServerConfig& c, Handler h, Offload o)
        : config(c),
          handler(std::move(h)),
          offload(std::move(o)),
          acceptor(io),
          signals(io),
          slowPool(offload.wanted ? offload.threads : 1) {}
    // Waits for the jobs on slowPool, which use the members of Impl, before those are destroyed.
    ~Impl() { slowPool.join(); }

    ServerConfig config;
    Handler handler;
    Offload offload;
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::signal_set signals;
    std::atomic<bool> stopping{false};
    ConnectionLimits limits{config};
    std::mutex sessionsMutex;
    // Weak, so the list keeps no finished session alive; owner_less keeps the order steady after
    // an entry expires. Guarded by sessionsMutex.
    std::set<std::weak_ptr<Session>, std::owner_less<std::weak_ptr<Session>>> sessions;
    std::mutex logMutex;
    asio::thread_pool slowPool;
    std::atomic<std::size_t> slowWaiting{0};

    void Accept();
    void BeginStop();
    void Log(const std::string& line) {
        std::lock_guard lock(logMutex);
        std::cerr << line << '\n';
    }
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(HttpServer::Impl& s, tcp::socket socket, std::string address)
        : server(s), stream(std::move(socket)), idleTimer(stream.get_executor()), client(std::move(address)) {
        beast::error_code ec;
        auto endpoint = stream.socket().remote_endpoint(ec);
        auto peerAddress = endpoint.address();
        // On a dual-stack socket an IPv4 client is written as IPv4, as trusted_proxies names it.
        if (!ec && peerAddress.is_v6() && peerAddress.to_v6().is_v4_mapped())
            peerAddress = asio::ip::make_address_v4(asio::ip::v4_mapped, peerAddress.to_v6());
        if (!ec) peer = peerAddress.to_string();
    }

    ~Session() { server.limits.Release(client); }

    void Start() { WaitForRequest(); }

    /// Called on shutdown: an idle connection closes now, a busy one after its answer.
    void CloseIfIdle() {
        // Posted because idle is used on the connection's strand, while a stop may begin on
        // another thread.
        asio::post(stream.get_executor(), [self = shared_from_this()] {
            if (self->idle) self->Close();
        });
    }

private:
    void WaitForRequest() {
        if (server.stopping) return Close();
        idle = true;
        if (buffer.size() > 0) return ReadRequest();
        // Between requests only the idle deadline runs; the read deadline starts with the first byte.
        // A new connection gets a short wait for its first request: an idle one only holds a slot.
        idleTimer.expires_after(
            std::chrono::milliseconds(answered ? server.config.idleTimeoutMs : server.config.firstByteTimeoutMs));
        idleTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->Close();
        });
        stream.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
            self->idleTimer.cancel();
            if (ec) return self->Close();
            self->ReadRequest();
        });
    }

    void ReadRequest() {
        idle = false;
        // A parser takes in one message only, so each request gets a new one.
        parser.emplace();
        parser->header_limit(static_cast<std::uint32_t>(server.config.maxHeaderBytes));
        parser->body_limit(server.config.maxBodyBytes);
        // One deadline covers the whole request, headers and body, however slowly the bytes
        // arrive.
        stream.expires_after(std::chrono::milliseconds(server.config.readTimeoutMs));
        started = std::chrono::steady_clock::now();
        http::async_read(stream, buffer, *parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream || ec == asio::error::connection_reset || ec == asio::error::eof)
            return Close();
        if (ec == beast::error::timeout) return Close();
        // The client went away in the middle of its request: nobody is left to answer, and
        // "- - 400" would stand for a request that never was.
        if (ec == http::error::partial_message) {
            if (server.config.accessLog) server.Log("connection closed before a whole request was read");
            return Close();
        }
        if (ec) {
            // Malformed, oversized or unfinished: answer once and close the connection.
            HttpResponse r;
            r.status = ec == http::error::body_limit ? 413 : ec == http::error::header_limit ? 431 : 400;
            r.body = ErrorBody(ec == http::error::body_limit     ? errors::kWriteTooBig
                               : ec == http::error::header_limit ? "Request headers are too large"
                                                                 : "Malformed HTTP request");
            Log(peer, "-", "(unreadable request)", r.status);
            return Send(r, false, 11, true);
        }
        auto& req = parser->get();
        HttpRequest request;
        request.method = std::string(req.method_string());
        request.target = std::string(req.target());
        for (const auto& field : req) {
            std::string name(field.name_string());
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            request.headers[name] = std::string(field.value());
        }
        request.body = std::move(req.body());
        request.peerAddress = peer;
        bool keepAlive = req.keep_alive();
        unsigned version = req.version();
        if (request.method != "HEAD" && server.offload.wanted && server.offload.wanted(request))
            return AnswerOffThread(std::move(request), keepAlive, version);
        HttpResponse response = request.method == "HEAD" ? HeadAnswer() : server.handler(request);
        Answer(request, response, keepAlive, version);
    }

    void Answer(const HttpRequest& request, const HttpResponse& response, bool keepAlive, unsigned version) {
        answered = true;
        Log(ClientAddress(request, server.config.trustedProxies), request.method, Service::LoggedPath(request.target),
            response.status);
        Send(response, keepAlive && !server.stopping, version);
    }

    // The answer comes back to this connection's strand; the work guard keeps the server running
    // until it has been sent, even when a stop begins meanwhile.
    void AnswerOffThread(HttpRequest request, bool keepAlive, unsigned version) {
        if (server.slowWaiting >= server.offload.maxWaiting) {
            HttpResponse busy;
            busy.status = 503;
            busy.body = ErrorBody("Too many verified writes at once; try again shortly");
            return Answer(request, busy, keepAlive, version);
        }
        // Counts jobs queued or being handled and drops once the handler returns. No read is
        // started on this connection until Answer has sent, so its answers stay in order.
        ++server.slowWaiting;
        asio::post(server.slowPool, [self = shared_from_this(), request = std::move(request), keepAlive, version,
                                     guard = asio::make_work_guard(server.io)]() mutable {
            HttpResponse response = self->server.handler(request);
            --self->server.slowWaiting;
            asio::post(self->stream.get_executor(),
                       [self, request = std::move(request), response = std::move(response), keepAlive, version] {
                           self->Answer(request, response, keepAlive, version);
                       });
        });
    }

    static HttpResponse HeadAnswer() {
        HttpResponse r;
        r.status = 405;  // and no body: an answer to HEAD never has one
        r.contentType.clear();
        return r;
    }

    void Log(const std::string& from, const std::string& method, const std::string& path, int status) {
        if (!server.config.accessLog) return;
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        char time[32];
        std::snprintf(time, sizeof time, "%.2fms", ms);
        server.Log(from + " " + method + " " + path + " " + std::to_string(status) + " " + time);
    }

    /// `linger`: the request was refused before it was read whole, so the client may still be
    /// sending. Closing at once would reset the connection and could discard the answer before
    /// the client reads it; the rest of its bytes are read and dropped for a short while first.
    void Send(const HttpResponse& r, bool keepAlive, unsigned version, bool linger = false) {
        auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(r.status), version);
        res->set(http::field::server, "veltrane-server");
        if (!r.contentType.empty()) res->set(http::field::content_type, r.contentType);
        for (const auto& [name, value] : r.headers) res->set(name, value);
        res->body() = r.body;
        res->keep_alive(keepAlive);
        res->prepare_payload();
        stream.expires_after(std::chrono::milliseconds(server.config.readTimeoutMs));
        http::async_write(stream, *res,
                          [self = shared_from_this(), res, keepAlive, linger](beast::error_code ec, std::size_t) {
                              if (!ec && linger) return self->LingerThenClose();
                              if (ec || !keepAlive) return self->Close();
                              self->WaitForRequest();
                          });
    }

    void LingerThenClose() {
        beast::error_code ec;
        stream.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream.expires_after(std::chrono::seconds(2));
        DropUnread();
    }

    void DropUnread() {
        auto scratch = std::make_shared<std::array<char, 65536>>();
        stream.async_read_some(asio::buffer(*scratch),
                               [self = shared_from_this(), scratch](beast::error_code ec, std::size_t) {
                                   if (ec) return self->Close();
                                   self->DropUnread();
                               });
    }

    // May run more than once for a session, so errors from a socket already closed are ignored.
    // Closing ends pending operations with an error, and the session goes when their handlers have
    // let go of it.
    void Close() {
        idleTimer.cancel();
        beast::error_code ec;
        stream.socket().shutdown(tcp::socket::shutdown_both, ec);
        stream.socket().close(ec);
    }

    HttpServer::Impl& server;
    beast::tcp_stream stream;
    asio::steady_timer idleTimer;
    beast::flat_buffer buffer;
    std::string peer = "-";  ///< the client's address, for the log and the per-client limits
    std::optional<http::request_parser<http::string_body>> parser;
    std::chrono::steady_clock::time_point started;
    bool idle = true;
    bool answered = false;  // a request on this connection has been answered
    std::string client;     // the address the connection counts against
};

void HttpServer::Impl::Accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (ec == asio::error::operation_aborted || stopping) return;
            // Out of descriptors and the like: try again shortly rather than spin.
            auto timer = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(50));
            timer->async_wait([this, timer](beast::error_code) { Accept(); });
            return;
        }
        beast::error_code peerError;
        auto peer = socket.remote_endpoint(peerError);
        std::string client = peerError ? std::string() : ConnectionLimits::AddressKey(peer.address());
        std::string refusal;
        if (peerError || !limits.Admit(client, refusal)) {
            beast::error_code ignored;
            socket.close(ignored);
            if (!refusal.empty()) Log(refusal);
        } else {
            auto session = std::make_shared<Session>(*this, std::move(socket), std::move(client));
            {
                std::lock_guard lock(sessionsMutex);
                for (auto it = sessions.begin(); it != sessions.end();)
                    it = it->expired() ? sessions.erase(it) : std::next(it);
                sessions.insert(session);
            }
            session->Start();
        }
        Accept();
    });
}

void HttpServer::Impl::BeginStop() {
    if (stopping.exchange(true)) return;
    beast::error_code ec;
    // With the accept and the signal wait cancelled, io is kept busy by the sessions and their
    // jobs, and Run returns when the last of these is done.
    acceptor.close(ec);
    signals.cancel(ec);
    std::lock_guard lock(sessionsMutex);
    for (const auto& weak : sessions)
        if (auto s = weak.lock()) s->CloseIfIdle();
}

HttpServer::HttpServer(const ServerConfig& config, Handler handler)
    : HttpServer(config, std::move(handler), Offload{}) {}

HttpServer::HttpServer(const ServerConfig& config, Handler handler, Offload offload)
    : impl(std::make_unique<Impl>(config, std::move(handler), std::move(offload))) {}

HttpServer::~HttpServer() = default;

bool HttpServer::Listen(std::string& error) {
    beast::error_code ec;
    auto address = asio::ip::make_address(impl->config.listenHost, ec);
    if (ec) {
        error = "not an IP address: " + impl->config.listenHost;
        return false;
    }
    tcp::endpoint endpoint(address, impl->config.listenPort);
    impl->acceptor.open(endpoint.protocol(), ec);
    // Has to come before bind to take effect; it lets a restarted server bind while old
    // connections linger.
    if (!ec) impl->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) impl->acceptor.bind(endpoint, ec);
    if (!ec) impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + impl->config.listenHost + ":" + std::to_string(impl->config.listenPort) + ": " +
                ec.message();
        return false;
    }
    return true;
}

std::string HttpServer::BoundAddress() const {
    beast::error_code ec;
    auto endpoint = impl->acceptor.local_endpoint(ec);
    std::string host = endpoint.address().to_string();
    // Brackets keep the colons of an IPv6 address apart from the port, as in [::1]:8765.
    if (endpoint.address().is_v6()) host = "[" + host + "]";
    return host + ":" + std::to_string(endpoint.port());
}

void HttpServer::Run(bool catchSignals) {
    if (catchSignals) {
        impl->signals.add(SIGTERM);
        impl->signals.add(SIGINT);
        impl->signals.async_wait([this](beast::error_code ec, int) {
            if (!ec) impl->BeginStop();
        });
    }
    // Gives io work before a thread runs it, since run returns at once when there is none.
    impl->Accept();
    std::vector<std::thread> threads;
    // The calling thread serves too, so a setting of 4 starts 3 here.
    for (unsigned i = 1; i < impl->config.threads; ++i) threads.emplace_back([this] { impl->io.run(); });
    impl->io.run();
    for (auto& t : threads) t.join();
}

void HttpServer::Stop() {
    // Returns without waiting; the stop itself happens on a thread inside Run.
    asio::post(impl->io, [this] { impl->BeginStop(); });
}

}  // namespace vs
