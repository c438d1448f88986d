#pragma once
// HTTP requests on one worker thread (libcurl's multi interface, so a slow answer never holds
// up the others). Only http and https; plain http only to this machine's loopback addresses,
// TLS certificates and host names always checked; connect and total time-outs; answers
// larger than the request's cap are cut off and fail.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace veltrane::cloud {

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

private:
    struct Job;
    void Run();

    std::mutex mutex;
    std::vector<std::unique_ptr<Job>> incoming;
    bool stopping = false;
    void* multi = nullptr;  ///< CURLM*, used by the worker only (and to wake it)
    std::thread worker;
};

}  // namespace veltrane::cloud
