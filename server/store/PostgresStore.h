#pragma once
// The shared store: PostgreSQL, so that any number of stateless server processes serve one
// database. Writes are serializable transactions, so writes to unrelated paths run in parallel
// across every process; overlapping ones end in StoreConflict and run again. Each commit that
// changes the tree is announced to the other processes (LISTEN/NOTIFY), so that none of them
// keeps an answer the commit changed.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/store/TreeStore.h"

namespace vs {

class PostgresStore : public TreeStore {
public:
    /// Connects (and creates the tables when missing); throws StoreError when it cannot.
    /// A database that does not answer fails a connection after connectTimeoutS and a statement
    /// after statementTimeoutMs (0: never); idle connections are kept alive by TCP keepalives.
    explicit PostgresStore(std::string url, unsigned connectTimeoutS = 10, unsigned statementTimeoutMs = 30000);
    ~PostgresStore() override;

    std::unique_ptr<TreeTransaction> Begin(bool write) override;
    std::unique_ptr<TreeTransaction> BeginWrite(const std::vector<Path>& writes,
                                                const std::vector<Path>& reads) override;
    std::vector<Path> Unguarded(const std::vector<Path>& writes, const std::vector<Path>& reads,
                                const std::vector<Path>& read) const override;
    /// Also starts listening for the other processes' changes.
    void WatchChanges(std::function<void(const TreeChange&)> watcher) override;

    struct Connection;
    void Release(std::unique_ptr<Connection> connection);
    /// Announces a commit's change in this process and has the other processes told of it.
    void Committed(const TreeChange& change);

private:
    std::unique_ptr<Connection> Acquire();
    std::unique_ptr<Connection> Connect();
    std::size_t PlaceDepth(const Path& path) const;
    bool HasPlacesBelow(const Path& place) const;
    std::vector<Path> Places(const std::vector<Path>& writes, const std::vector<Path>& reads) const;
    void Heard(const std::string& notice);
    std::string NoticeOf(const TreeChange& change) const;
    void SendNotices();
    void StopNotices();

    std::string url;
    unsigned connectTimeoutS, statementTimeoutMs;
    std::mutex mutex;
    std::vector<std::unique_ptr<Connection>> idle;
    std::string processTag;  // names this process's notices, which it has announced already
    std::unique_ptr<class PostgresChangeListener> listener;
    std::atomic<bool> listening{false};
    std::mutex noticeMutex;
    std::condition_variable noticeWake;
    TreeChange pendingNotice;  // what this process's commits changed since the last notice
    bool noticePending = false, stopNotices = false;
    std::unique_ptr<std::thread> notifier;
};

}  // namespace vs
