#pragma once
// Answers of reads, kept until a commit changes the part of the tree they show. A leaderboard is
// read far more often than it changes, and a player's write of their own data changes none of
// it: each commit, of this process or (as the store tells) another, retires only the answers
// whose path lies on the written path or below it or above it.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/service/HttpMessage.h"
#include "server/store/TreeStore.h"

namespace vs {

class ReadCache {
public:
    /// Taken before the read whose answer may be kept: Store refuses an answer that a change
    /// announced after the ticket may have made stale.
    std::uint64_t Ticket();
    std::optional<HttpResponse> Find(const std::string& key);
    /// `path` is the storage path the answer shows (with everything below it).
    void Store(const std::string& key, const std::string& path, std::uint64_t ticket, const HttpResponse& response);
    void Retire(const TreeChange& change);
    /// Whether nothing at, above or below `path` changed since `ticket` was taken (false while
    /// other processes' changes go unseen).
    bool UnchangedSince(std::uint64_t ticket, const std::string& path);

private:
    static constexpr std::size_t kMaxEntries = 512;
    static constexpr std::size_t kMaxBodyBytes = 1 << 20;
    static constexpr std::size_t kRecentChanges = 256;
    struct Entry {
        std::string path;
        HttpResponse response;
    };
    bool ChangedSince(std::uint64_t ticket, const std::string& path) const;

    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
    bool watching = true;           // false while other processes' changes go unseen: nothing is kept
    std::uint64_t changes = 0;      // changes retired so far
    std::deque<TreeChange> recent;  // the last kRecentChanges of them, oldest first
};

/// Whether a change at one storage path can change what a read at the other shows.
bool PathsMeet(const std::string& a, const std::string& b);

}  // namespace vs
