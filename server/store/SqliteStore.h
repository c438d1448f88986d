#pragma once
// The one-machine store: an SQLite file in write-ahead-log mode, one connection per concurrent
// request from a small pool; writes take the database's write lock for their whole transaction.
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

    struct Connection;
    void Release(std::unique_ptr<Connection> connection);

private:
    std::unique_ptr<Connection> Acquire();

    std::string file;
    bool fullSync;
    std::mutex mutex;
    std::vector<std::unique_ptr<Connection>> idle;
};

}  // namespace vs
