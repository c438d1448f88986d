#pragma once
// Icons of promoted apps: downloaded once (https, or http on this machine), at most a size
// cap, kept only when they are PNG or JPEG files, cached in the data folder under a name made
// from the address. The picture is decoded where it is drawn.
#include <functional>
#include <string>

namespace rt {
class World;
}

namespace veltrane::IconDownload {

inline constexpr std::size_t kMaxIconBytes = 1u << 20;

/// `done` runs on the main loop with the cached file's full path, or an empty path and the
/// reason. A cached file answers at the next frame without a request.
void Fetch(rt::World& world, const std::string& url,
           std::function<void(const std::string& path, const std::string& error)> done);

/// The cache's file name for an address ("/icons/<hash>.img").
std::string CacheName(const std::string& url);

}  // namespace veltrane::IconDownload
