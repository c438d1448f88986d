#pragma once
// The shared store: PostgreSQL, so that any number of stateless server processes serve one
// database. Writes take one advisory lock for their transaction, which serialises them across
// every process the way the single-machine store serialises them in one file.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/TreeStore.h"

namespace vs {

class PostgresStore : public TreeStore {
public:
    /// Connects (and creates the tables when missing); throws StoreError when it cannot.
    explicit PostgresStore(std::string url);
    ~PostgresStore() override;

    std::unique_ptr<TreeTransaction> Begin(bool write) override;
    std::int64_t Generation() override;

    struct Connection;
    void Release(std::unique_ptr<Connection> connection);

private:
    std::unique_ptr<Connection> Acquire();

    std::string url;
    std::mutex mutex;
    std::vector<std::unique_ptr<Connection>> idle;
};

}  // namespace vs
