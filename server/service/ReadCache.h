#pragma once
// Answers of reads, kept until a commit changes the part of the tree they show. A leaderboard is
// read far more often than it changes, and a player's write of their own data changes none of
// it: each commit, of this process or (as the store tells) another, retires only the answers
// whose path lies on the written path or below it or above it. Requests that miss the same
// answer at once wait for the one that reads it rather than all reading it, so a busy board
// that a write retires is read again once, not once for every request in flight.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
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

    /// A read of a kept answer's key that other requests missing it may wait for.
    class Flight;
    /// After a miss: the answer another request is reading from a snapshot that no change on
    /// `path` since `ticket` has overtaken (waiting until it has it), or else a Flight this
    /// request leads: it reads the answer and hands it on with Land, or lets it go unanswered.
    std::optional<HttpResponse> Join(const std::string& key, const std::string& path, std::uint64_t ticket,
                                     std::shared_ptr<Flight>& lead);
    /// Hands `answer` (none when the read failed) to the requests waiting on `flight`.
    void Land(const std::shared_ptr<Flight>& flight, const HttpResponse* answer);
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
    std::condition_variable landed;
    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<std::string, std::shared_ptr<Flight>> flights;  // by key, the reads under way
    bool watching = true;           // false while other processes' changes go unseen: nothing is kept
    std::uint64_t changes = 0;      // changes retired so far
    std::deque<TreeChange> recent;  // the last kRecentChanges of them, oldest first
};

class ReadCache::Flight {
public:
    Flight(std::string k, std::string p, std::uint64_t t) : key(std::move(k)), path(std::move(p)), ticket(t) {}
    const std::string key, path;
    const std::uint64_t ticket;
    bool done = false;
    std::optional<HttpResponse> answer;
    std::atomic<int> waiting{0};  ///< requests waiting for its answer
};

/// Whether a change at one storage path can change what a read at the other shows.
bool PathsMeet(const std::string& a, const std::string& b);

}  // namespace vs
