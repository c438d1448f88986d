#include "server/store/TreeStore.h"

namespace vs {

// A PostgreSQL database already has the tools for this, taking a consistent snapshot while the
// server serves; the manual page shows them.
void TreeStore::BackupTo(const std::string&) {
    throw StoreError("this database is backed up with its own tools (pg_dump --format=custom), not by admin backup");
}

void TreeStore::RestoreFrom(const std::string&) {
    throw StoreError("this database is restored with its own tools (pg_restore), not by admin restore");
}

}  // namespace vs
