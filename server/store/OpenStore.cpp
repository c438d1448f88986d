#include "server/store/TreeStore.h"

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace vs {

std::unique_ptr<TreeStore> OpenStore(const std::string& database, bool fullSync, std::string& error) {
    StoreOptions options;
    options.fullSync = fullSync;
    return OpenStore(database, options, error);
}

std::unique_ptr<TreeStore> OpenStore(const std::string& database, const StoreOptions& options, std::string& error) {
    try {
        if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
            return std::make_unique<PostgresStore>(database, options.connectTimeoutS, options.statementTimeoutMs);
        if (database.rfind("sqlite:", 0) == 0)
            return std::make_unique<SqliteStore>(database.substr(7), options.fullSync);
        error = "unknown database '" + database + "' (expected sqlite:FILE or postgresql://…)";
    } catch (const StoreError& e) {
        error = e.what();
    }
    return nullptr;
}

}  // namespace vs
