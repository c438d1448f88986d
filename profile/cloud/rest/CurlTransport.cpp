// The network module: HttpClient's worker on libcurl's multi interface, built as a plug-in of
// its own so that libcurl and what it brings along are mapped only once the game goes online.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "profile/cloud/rest/HttpTransport.h"

namespace veltrane::cloud {
namespace {

std::once_flag curlInit;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsLoopbackHost(const std::string& host) {
    const std::string h = Lower(host);
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    // 127.0.0.0/8, written as four numbers.
    if (h.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t i = 0;
    while (i <= h.size()) {
        size_t j = h.find('.', i);
        if (j == std::string::npos) j = h.size();
        const std::string part = h.substr(i, j - i);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        i = j + 1;
    }
    return parts == 4;
}

std::string CheckUrl(const std::string& url);
std::string Redacted(const std::string& url) { return url.substr(0, url.find('?')); }

struct Job {
    HttpRequest request;
    HttpClient::Callback done;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;

    ~Job() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* job = static_cast<Job*>(user);
        const size_t n = size * count;
        if (job->response.body.size() + n > job->request.maxAnswerBytes) {
            job->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        job->response.body.append(data, n);
        return n;
    }
};

std::string CheckUrl(const std::string& url) {
    CURLU* u = curl_url();
    std::string why;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        why = "not a usable address";
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        const std::string s = scheme ? Lower(scheme) : "";
        const std::string h = host ? host : "";
        if (s == "https") {
            if (h.empty()) why = "no host";
        } else if (s == "http") {
            if (!IsLoopbackHost(h)) why = "plain http is only allowed to this machine (127.0.0.1, ::1); use https";
        } else {
            why = "only http and https addresses are used";
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return why;
}

std::string Escape(const std::string& text) {
    char* e = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    std::string out = e ? e : "";
    curl_free(e);
    return out;
}

class CurlTransport : public HttpTransport {
public:
    CurlTransport() {
        std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        worker = std::thread([this] { Run(); });
    }
    ~CurlTransport() override;
    void Send(HttpRequest request, HttpClient::Callback done) override;

private:
    void Run();

    std::mutex mutex;
    std::vector<std::unique_ptr<Job>> incoming;
    bool stopping = false;
    CURLM* multi = nullptr;  ///< used by the worker only (and to wake it)
    std::thread worker;
};

CurlTransport::~CurlTransport() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
    curl_multi_cleanup(multi);
}

void CurlTransport::Send(HttpRequest request, HttpClient::Callback done) {
    auto job = std::make_unique<Job>();
    job->request = std::move(request);
    job->done = std::move(done);
    {
        std::lock_guard lock(mutex);
        incoming.push_back(std::move(job));
    }
    curl_multi_wakeup(multi);
}

void CurlTransport::Run() {
    CURLM* m = multi;
    std::map<CURL*, std::unique_ptr<Job>> running;
    std::vector<std::unique_ptr<Job>> finished;
    for (;;) {
        std::vector<std::unique_ptr<Job>> fresh;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            fresh.swap(incoming);
        }
        for (auto& job : fresh) {
            if (std::string why = CheckUrl(job->request.url); !why.empty()) {
                job->response.error = "refused address " + Redacted(job->request.url) + ": " + why;
                finished.push_back(std::move(job));
                continue;
            }
            CURL* e = curl_easy_init();
            job->easy = e;
            const HttpRequest& r = job->request;
            curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r.totalTimeoutMs);
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorBuffer);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Job::Write);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
            curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(e, CURLOPT_USERAGENT, "veltrane");
            if (r.method == "GET") {
                curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            } else {
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            }
            if (!r.contentType.empty())
                job->headers = curl_slist_append(job->headers, ("Content-Type: " + r.contentType).c_str());
            job->headers = curl_slist_append(job->headers, "Expect:");
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
            curl_multi_add_handle(m, e);
            running.emplace(e, std::move(job));
        }

        int stillRunning = 0;
        curl_multi_perform(m, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = running.find(msg->easy_handle);
            if (it == running.end()) continue;
            std::unique_ptr<Job> job = std::move(it->second);
            running.erase(it);
            curl_multi_remove_handle(m, job->easy);
            const CURLcode code = msg->data.result;
            if (code == CURLE_OK) {
                curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &job->response.status);
            } else {
                job->response.status = 0;
                job->response.body.clear();
                if (job->tooLarge)
                    job->response.error =
                        "the answer is larger than " + std::to_string(job->request.maxAnswerBytes) + " bytes";
                else
                    job->response.error = job->errorBuffer[0] ? job->errorBuffer : curl_easy_strerror(code);
            }
            finished.push_back(std::move(job));
        }
        for (auto& job : finished)
            if (job->done) job->done(std::move(job->response));
        finished.clear();
        curl_multi_poll(m, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, job] : running) curl_multi_remove_handle(m, easy);
}

HttpTransport* NewTransport() { return new (std::nothrow) CurlTransport(); }

constexpr NetModule kModule{&NewTransport, &CheckUrl, &Escape};

}  // namespace
}  // namespace veltrane::cloud

// The module's entry point, the only symbol it exports.
extern "C" __attribute__((visibility("default"))) const veltrane::cloud::NetModule* VeltraneNetModule(
    int interfaceVersion) {
    return interfaceVersion == veltrane::cloud::HttpTransport::kInterfaceVersion ? &veltrane::cloud::kModule : nullptr;
}
