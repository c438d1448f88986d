#pragma once
// The one-machine store: an SQLite file in write-ahead-log mode, one connection per concurrent
// request from a small pool; writes take the database's write lock for their whole transaction.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/TreeStore.h"

struct sqlite3;

namespace vs {

class SqliteStore : public TreeStore {
public:
    /// Opens (creating when missing) the database file; throws StoreError when it cannot.
    SqliteStore(const std::string& file, bool fullSync);
    ~SqliteStore() override;

    std::unique_ptr<TreeTransaction> Begin(bool write) override;
    void CheckForeignChanges() override;
    std::optional<std::uint64_t> FreeDiskBytes() override;
    void BackupTo(const std::string& target) override;
    void RestoreFrom(const std::string& source) override;

    struct Connection;
    void Release(std::unique_ptr<Connection> connection);
    std::mutex& WriteMutex() { return writeMutex; }
    /// Called after each commit of this process that changed the tree, with its count of all
    /// such commits on the file, still under the write lock.
    void Committed(const TreeChange& change, std::int64_t count);

private:
    std::unique_ptr<Connection> Acquire();

    std::string file;
    bool fullSync;
    std::mutex mutex;
    std::vector<std::unique_ptr<Connection>> idle;
    std::mutex writeMutex;  // writers queue here rather than in SQLite's sleeping busy handler
    std::mutex watchMutex;
    std::unique_ptr<Connection> watch;  // only asks for the count of commits
    std::int64_t lastCount = 0;         // the count of commits this process knows of (write lock)
    std::atomic<std::int64_t> countCheckedNs{0};
};

}  // namespace vs
