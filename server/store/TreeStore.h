#pragma once
// Storage behind one interface. The tree is kept as leaves ("/a/b" → JSON primitive) so a
// subtree is a key range; every declared index keeps one row per child of each indexed location
// with the sort bytes of its value and key, so an ordered, bounded query walks that index.
// Index upkeep, reads and writes are written once here over a few primitives per database.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/dialect/Path.h"
#include "server/rules/Rules.h"

namespace vs {

using Json = nlohmann::json;

/// A database failure (connection lost, disk full): the request was not carried out.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A transaction the database gave up because another one touched the same rows at the same
/// time. Nothing of it was written, so the whole request may run again (RetryOnConflict).
struct StoreConflict : StoreError {
    using StoreError::StoreError;
};

/// A write with a leaf whose path is longer than kMaxLeafPathBytes: refused before anything is
/// written, the same on every store.
struct PathTooLong : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

struct Account {
    std::string uid;
    std::string displayName;
    std::int64_t createdAtMs = 0;
    std::int64_t lastLoginAtMs = 0;
};

struct AnalyticsEvent {
    std::string day;  ///< UTC, YYYY-MM-DD
    std::int64_t timeMs = 0;
    std::string name;
    std::string uid;
};

struct EventCount {
    std::string day;
    std::string name;
    std::int64_t count = 0;
};

/// Inclusive bounds on (value sort bytes, key sort bytes).
struct IndexRange {
    std::optional<std::pair<std::string, std::string>> lower, upper;
    std::uint64_t limit = 0;  ///< 0: no limit
    bool fromEnd = false;     ///< take the limit from the high end
};

/// What commits changed, as far as kept answers care: the tree below each path, or anything.
struct TreeChange {
    std::vector<std::string> paths;  ///< storage paths ("/a/b"; the root is "")
    bool everything = false;
    /// Set when other processes' changes stop being seen (false: nothing read may be kept until
    /// they are seen again) or start being seen again (true). Either counts as everything.
    std::optional<bool> watching;

    static TreeChange Everything() {
        TreeChange c;
        c.everything = true;
        return c;
    }
    static TreeChange Watching(bool on) {
        TreeChange c = Everything();
        c.watching = on;
        return c;
    }
};

class TreeTransaction {
public:
    virtual ~TreeTransaction() = default;

    Json Read(const Path& path);
    bool Exists(const Path& path);
    /// Replaces the value at path (already in stored form; null deletes), keeping indexes current.
    /// Throws PathTooLong when a leaf's path would be too long to store.
    void Write(const Path& path, const Json& value);
    /// Keys of the children of location in ascending index order within the range.
    std::vector<std::string> QueryIndex(const Path& location, const std::string& child, const IndexRange& range);
    /// Paths of the locations below the top-level nodes whose names begin with `topPrefix`, at
    /// depth 2 or 3 (counting the top node), whose last key is `key`: the entries a player holds
    /// on every board, whether the board keeps them directly or per day. Read from the leaf paths
    /// alone, so the values (a replay may be large) are never loaded.
    std::vector<Path> LocationsKeyedBy(const std::string& topPrefix, const std::string& key);
    /// The same children with their values, in one query where the database allows (a top 100
    /// is one range query rather than one or two statements an entry).
    std::vector<std::pair<std::string, Json>> QueryIndexValues(const Path& location, const std::string& child,
                                                               const IndexRange& range);
    /// How many children of location the range holds, walking at most range.limit index rows
    /// (0: every one): the answer is min(count, limit). No child's value is read.
    std::uint64_t CountIndex(const Path& location, const std::string& child, const IndexRange& range);
    /// The distinct sort bytes of the index at location, ascending, each with how many children
    /// hold it: a board's scores from its index rows alone.
    std::vector<std::pair<std::string, std::uint64_t>> IndexValueCounts(const Path& location, const std::string& child);
    virtual void Commit() = 0;

    virtual void CreateAccount(const Account& account) = 0;
    virtual std::optional<Account> FindAccount(const std::string& uid) = 0;
    virtual void UpdateAccount(const Account& account) = 0;
    /// Removes the account and every refresh token it holds; false when there was none.
    virtual bool DeleteAccount(const std::string& uid) = 0;
    virtual std::vector<Account> ListAccounts() = 0;
    virtual void AddRefreshToken(const std::string& hash, const std::string& uid, std::int64_t nowMs) = 0;
    virtual std::optional<std::string> RefreshTokenOwner(const std::string& hash) = 0;

    virtual void AddEvents(const std::vector<AnalyticsEvent>& events) = 0;
    virtual std::vector<EventCount> CountEvents() = 0;

    /// Rebuilds every index row from the tree (when the declared indexes changed).
    void RebuildIndexes(const std::vector<IndexSpec>& specs);
    virtual std::vector<IndexSpec> StoredIndexSpecs() = 0;
    virtual void SetStoredIndexSpecs(const std::vector<IndexSpec>& specs) = 0;

protected:
    explicit TreeTransaction(const std::vector<IndexSpec>& indexes) : declaredIndexes(indexes) {}

    /// What this transaction's writes change, for its store to announce once it commits.
    TreeChange Written() const { return written; }

    // Primitives: leaf rows and index rows. Paths are in storage form ("/a/b", root "").
    virtual std::vector<std::pair<std::string, std::string>> LeavesUnder(const std::string& path) = 0;
    virtual bool AnyLeafUnder(const std::string& path) = 0;
    /// Leaf paths p with from <= p < below that contain `fragment`, in path order.
    virtual std::vector<std::string> LeafPathsContaining(const std::string& from, const std::string& below,
                                                         const std::string& fragment) = 0;
    virtual void DeleteLeavesUnder(const std::string& path) = 0;
    virtual void DeleteLeaf(const std::string& path) = 0;
    virtual void InsertLeaf(const std::string& path, const std::string& valueJson) = 0;
    /// Makes `leaves` (path, value JSON; all at or below path) the whole subtree at path. By
    /// default DeleteLeavesUnder, then InsertLeaf each.
    virtual void ReplaceLeavesUnder(const std::string& path,
                                    const std::vector<std::pair<std::string, std::string>>& leaves);
    virtual void DeleteIndexRowsUnder(const std::string& child, const std::string& location) = 0;
    virtual void DeleteAllIndexRows() = 0;
    virtual void DeleteIndexRow(const std::string& child, const std::string& location, const std::string& key) = 0;
    virtual void PutIndexRow(const std::string& child, const std::string& location, const std::string& key,
                             const std::string& valueSort, const std::string& keySort) = 0;
    virtual std::vector<std::string> IndexKeys(const std::string& child, const std::string& location,
                                               const IndexRange& range) = 0;
    virtual std::uint64_t CountIndexRows(const std::string& child, const std::string& location,
                                         const IndexRange& range) = 0;
    virtual std::vector<std::pair<std::string, std::uint64_t>> IndexValueRows(const std::string& child,
                                                                              const std::string& location) = 0;
    struct IndexedLeaf {
        std::string key, path, valueJson;
    };
    /// The leaves of the children IndexKeys names: children in index order, each one's leaves in
    /// path order. By default IndexKeys, then each child's leaves on their own.
    virtual std::vector<IndexedLeaf> IndexedLeaves(const std::string& child, const std::string& location,
                                                   const IndexRange& range);

private:
    void PutEntry(const IndexSpec& decl, const Path& location, const std::string& key, const Json& childValue);
    void AddEntriesFrom(const IndexSpec& decl, const Path& at, const Json& value);
    const std::vector<IndexSpec>& declaredIndexes;
    TreeChange written;
};

class TreeStore {
public:
    virtual ~TreeStore() = default;
    /// A transaction. Writes run as if one after another across every process sharing the
    /// database; one may end in StoreConflict, and then nothing of it was written.
    virtual std::unique_ptr<TreeTransaction> Begin(bool write) = 0;
    /// A write transaction for writes of the tree at `writes` whose rules read at `reads`
    /// (beyond what the writes hold): a store may lock the places they name.
    virtual std::unique_ptr<TreeTransaction> BeginWrite(const std::vector<Path>& writes,
                                                        const std::vector<Path>& reads = {});
    /// Of the paths `read` in such a transaction, those its locks did not guard: the write must
    /// run again with them among its reads, or it might act on what another write changes.
    virtual std::vector<Path> Unguarded(const std::vector<Path>& /*writes*/, const std::vector<Path>& /*reads*/,
                                        const std::vector<Path>& /*read*/) const {
        return {};
    }
    /// Set once, before serving: told after every commit of this process, and of other
    /// processes' commits where the database tells of them, from any thread.
    virtual void WatchChanges(std::function<void(const TreeChange&)> watcher);
    /// Looks, cheaply, for commits of other processes that the database does not announce (a
    /// store that must ask for them); called before a read that may keep its answer.
    virtual void CheckForeignChanges() {}
    /// Bytes free on the disk that holds the data, when this process can tell (a local file).
    virtual std::optional<std::uint64_t> FreeDiskBytes() { return std::nullopt; }
    /// Copies the whole database (tree, indexes, accounts, refresh tokens, events) into file,
    /// made anew with mode 0600, while others go on reading and writing. Throws StoreError when
    /// it fails or this store cannot (a PostgreSQL database is copied with its own tools).
    virtual void BackupTo(const std::string& file);
    /// Replaces the whole database with a copy BackupTo made; throws StoreError, changing
    /// nothing, when file is not such a copy.
    virtual void RestoreFrom(const std::string& file);
    /// The indexes the rules declare; rebuilds the index rows when they differ from the stored set.
    void UseIndexes(const std::vector<IndexSpec>& specs);

protected:
    void Announce(const TreeChange& change) {
        if (watcher) watcher(change);
    }
    std::vector<IndexSpec> indexSpecs;

private:
    std::function<void(const TreeChange&)> watcher;
};

/// Opens the store a setting names: "sqlite:<file>" or a postgresql:// URL.
std::unique_ptr<TreeStore> OpenStore(const std::string& database, bool fullSync, std::string& error);

/// How a store talks to its database.
struct StoreOptions {
    bool fullSync = true;                 ///< SQLite: sync every commit
    unsigned connectTimeoutS = 10;        ///< PostgreSQL: give up connecting after this long
    unsigned statementTimeoutMs = 30000;  ///< PostgreSQL: cancel a statement after this long (0: never)
};
std::unique_ptr<TreeStore> OpenStore(const std::string& database, const StoreOptions& options, std::string& error);

}  // namespace vs
