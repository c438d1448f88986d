#include "profile/promotion/IconDownload.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "profile/cloud/CloudServices.h"
#include "profile/cloud/rest/HttpClient.h"
#include "runtime/DataFolder.h"
#include "runtime/World.h"

namespace veltrane::IconDownload {
namespace {

// Looks at the leading bytes only, 8 for PNG and 3 for JPEG. A body shorter than that fails the
// comparison.
bool LooksLikePicture(const std::string& bytes) {
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    return bytes.compare(0, png.size(), png) == 0 || bytes.compare(0, 3, "\xFF\xD8\xFF") == 0;
}

/// One client for every icon of the world; its worker only runs while something downloads.
struct IconClient {
    cloud::HttpClient client;
};
cloud::HttpClient& Client(rt::World& world) { return world.Local<IconClient>().client; }

}  // namespace

std::string CacheName(const std::string& url) {
    // FNV-1a: only a file name, not a secret.
    uint64_t h = 1469598103934665603ull;
    // Unsigned arithmetic wraps at 64 bits, as the hash needs, and unsigned char keeps bytes above
    // 127 from being sign-extended.
    for (unsigned char c : url) h = (h ^ c) * 1099511628211ull;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return std::string("/icons/") + buf + ".img";
}

void Fetch(rt::World& world, const std::string& url,
           std::function<void(const std::string& path, const std::string& error)> done) {
    cloud::CloudServices* services = cloud::CloudServices::Instance(world).Get();
    if (!services) return done({}, "no cloud services");
    const rt::DataFolder folder = services->GetWorld().Data();
    const std::string name = CacheName(url);
    std::weak_ptr<cloud::MainLoopQueue> queue = services->Queue();
    if (folder.Exists(name)) {
        const std::string path = folder.FullPath(name);
        services->Queue()->Post([done, path] { done(path, {}); });
        return;
    }
    if (std::string why = cloud::HttpClient::CheckUrl(url); !why.empty()) {
        services->Queue()->Post([done, why] { done({}, why); });
        return;
    }
    cloud::HttpRequest request;
    request.url = url;
    request.maxAnswerBytes = kMaxIconBytes;
    request.totalTimeoutMs = 10000;
    Client(world).Send(request, [queue, done, folder, name](cloud::HttpResponse r) {
        auto q = queue.lock();
        if (!q) return;
        q->Post([done, folder, name, r = std::move(r)] {
            if (!r.Answered()) return done({}, r.error);
            if (r.status != 200) return done({}, "HTTP " + std::to_string(r.status));
            if (!LooksLikePicture(r.body)) return done({}, "not a PNG or JPEG picture");
            std::error_code ec;
            std::filesystem::create_directories(folder.FullPath("/icons"), ec);
            if (!folder.Write(name, r.body)) return done({}, "cannot store the icon");
            done(folder.FullPath(name), {});
        });
    });
}

}  // namespace veltrane::IconDownload
