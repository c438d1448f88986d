/*
 * Looks up and stores answers under one mutex, matching both key and generation. An outdated entry
 * counts as a miss, though it stays in the map until it is overwritten or swept.
 */
#include "server/service/ReadCache.h"

namespace vs {

std::optional<HttpResponse> ReadCache::Find(const std::string& key, std::int64_t generation) {
    std::lock_guard lock(mutex);
    auto it = entries.find(key);
    if (it == entries.end() || it->second.generation != generation) return std::nullopt;
    return it->second.response;
}

void ReadCache::Store(const std::string& key, std::int64_t generation, const HttpResponse& response) {
    // Bodies over 1 MiB are not kept, so with at most 512 entries the kept bodies stay within 512
    // MiB.
    if (response.body.size() > kMaxBodyBytes) return;
    std::lock_guard lock(mutex);
    if (entries.size() >= kMaxEntries) {
        // Drop what an older generation left; when all are current, start afresh.
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second.generation != generation ? entries.erase(it) : std::next(it);
        if (entries.size() >= kMaxEntries) entries.clear();
    }
    entries[key] = {generation, response};
}

}  // namespace vs
