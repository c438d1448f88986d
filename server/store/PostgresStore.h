#pragma once
// The shared store: PostgreSQL, so that any number of stateless server processes serve one
// database. Writes are serializable transactions, so writes to unrelated paths run in parallel
// across every process; overlapping ones end in StoreConflict and run again.
#include <memory>
#include <mutex>
#include <string>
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
    std::int64_t Generation() override;

    struct Connection;
    void Release(std::unique_ptr<Connection> connection);

private:
    std::unique_ptr<Connection> Acquire();

    std::string url;
    unsigned connectTimeoutS, statementTimeoutMs;
    std::mutex mutex;
    std::vector<std::unique_ptr<Connection>> idle;
};

}  // namespace vs
