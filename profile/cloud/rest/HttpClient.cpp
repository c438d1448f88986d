#include "profile/cloud/rest/HttpClient.h"

#include <atomic>
#include <condition_variable>
#include <thread>
#include <utility>
#include <vector>

#include "profile/cloud/rest/HttpTransport.h"
#include "runtime/Log.h"
#include "runtime/PluginModule.h"

namespace veltrane::cloud {
namespace {

std::atomic<bool> opened{false};

struct Module {
    const NetModule* api = nullptr;
    std::string error;
};

const Module& TheModule() {
    static const Module module = [] {
        const rt::PluginModule p = rt::PluginModule::Open("veltrane-net.so", "VeltraneNetModule", "the network module");
        Module m;
        if (p.entry) {
            m.api = reinterpret_cast<VeltraneNetModuleFn>(p.entry)(HttpTransport::kInterfaceVersion);
            if (!m.api) m.error = "the network module " + p.path + " is from another build";
        } else {
            m.error = p.error;
        }
        if (m.api)
            opened = true;
        else
            rt::Log::Error(m.error + ": nothing goes online");
        return m;
    }();
    return module;
}

/// Without the module: every request fails with the reason, on a worker as the answers of a
/// working client come.
class Unreachable : public HttpTransport {
public:
    explicit Unreachable(std::string why) : error(std::move(why)) {
        worker = std::thread([this] { Run(); });
    }
    ~Unreachable() override {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        worker.join();
    }
    void Send(HttpRequest, HttpClient::Callback done) override {
        {
            std::lock_guard lock(mutex);
            waiting.push_back(std::move(done));
        }
        wake.notify_one();
    }

private:
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !waiting.empty(); });
            if (stopping) return;
            std::vector<HttpClient::Callback> now;
            now.swap(waiting);
            lock.unlock();
            for (auto& done : now) {
                HttpResponse r;
                r.error = error;
                if (done) done(std::move(r));
            }
            lock.lock();
        }
    }

    std::string error;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<HttpClient::Callback> waiting;
    bool stopping = false;
    std::thread worker;
};

}  // namespace

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

void HttpClient::Send(HttpRequest request, Callback done) {
    HttpTransport* t = nullptr;
    {
        std::lock_guard lock(mutex);
        if (!transport) {
            const Module& m = TheModule();
            if (m.api) transport.reset(m.api->newTransport());
            if (!transport) transport = std::make_unique<Unreachable>(m.api ? "no network worker" : m.error);
        }
        t = transport.get();
    }
    t->Send(std::move(request), std::move(done));
}

std::string HttpClient::CheckUrl(const std::string& url) {
    const Module& m = TheModule();
    return m.api ? m.api->checkUrl(url) : m.error;
}

std::string HttpClient::Redacted(const std::string& url) { return url.substr(0, url.find('?')); }

std::string HttpClient::Escape(const std::string& text) {
    const Module& m = TheModule();
    return m.api ? m.api->escape(text) : std::string();
}

bool HttpClient::ModuleOpened() { return opened; }

}  // namespace veltrane::cloud
