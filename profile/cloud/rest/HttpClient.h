#pragma once
// HTTP requests on one worker thread (libcurl's multi interface, so a slow answer never holds
// up the others). Only http and https; plain http only to this machine's loopback addresses,
// TLS certificates and host names always checked; connect and total time-outs; answers
// larger than the request's cap are cut off and fail. libcurl lives in the network module,
// opened with the first request or address checked: a game that plays offline never maps it.
// Without the module every request fails with the reason, and every address is refused.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace veltrane::cloud {

class HttpTransport;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::string contentType;  ///< empty: no body header
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxAnswerBytes = 4u << 20;
};

struct HttpResponse {
    /// The HTTP status; 0 when no answer came (refused, timed out, cut off).
    long status = 0;
    std::string body;
    /// Why no answer came; empty when one did.
    std::string error;

    bool Answered() const { return error.empty() && status != 0; }
};

class HttpClient {
public:
    HttpClient();
    /// Stops the worker; requests still running end without calling back.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// `done` runs once, on the worker thread. A refused address fails at once (still on the
    /// worker, never inside this call).
    using Callback = std::function<void(HttpResponse)>;
    void Send(HttpRequest request, Callback done);

    /// Empty when the address may be used: https anywhere, http only to a loopback host.
    static std::string CheckUrl(const std::string& url);
    /// The address without its query, for log lines (the query may carry a credential).
    static std::string Redacted(const std::string& url);
    /// The text percent-encoded for one part of a path; empty without the network module.
    static std::string Escape(const std::string& text);
    /// The network module is in the process (some request or address has needed it).
    static bool ModuleOpened();

private:
    std::mutex mutex;
    std::unique_ptr<HttpTransport> transport;  ///< made with the first request
};

}  // namespace veltrane::cloud
