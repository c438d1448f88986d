#pragma once
// Answers of reads, kept while the database's generation stays the same. A leaderboard is read
// far more often than it changes; any commit, by this process or another, moves the generation
// and so retires every kept answer at once.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/service/HttpMessage.h"

namespace vs {

class ReadCache {
public:
    std::optional<HttpResponse> Find(const std::string& key, std::int64_t generation);
    void Store(const std::string& key, std::int64_t generation, const HttpResponse& response);

private:
    static constexpr std::size_t kMaxEntries = 512;
    static constexpr std::size_t kMaxBodyBytes = 1 << 20;
    struct Entry {
        std::int64_t generation;
        HttpResponse response;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

}  // namespace vs
