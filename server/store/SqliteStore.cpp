#include "server/store/SqliteStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>
#include <sys/statvfs.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

namespace vs {

static const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS nodes (path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS idx (
    child TEXT NOT NULL, loc TEXT NOT NULL, key TEXT NOT NULL, vsort BLOB NOT NULL, ksort BLOB NOT NULL,
    PRIMARY KEY (child, loc, key)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS idx_order ON idx (child, loc, vsort, ksort);
CREATE TABLE IF NOT EXISTS idx_specs (pattern TEXT NOT NULL, child TEXT NOT NULL, PRIMARY KEY (pattern, child));
CREATE TABLE IF NOT EXISTS accounts (uid TEXT PRIMARY KEY, display_name TEXT NOT NULL, created_at INTEGER NOT NULL,
    last_login_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS refresh_tokens (hash TEXT PRIMARY KEY, uid TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS refresh_tokens_uid ON refresh_tokens (uid);
CREATE TABLE IF NOT EXISTS analytics_events (day TEXT NOT NULL, time_ms INTEGER NOT NULL, name TEXT NOT NULL,
    uid TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS analytics_events_day ON analytics_events (day, name);
CREATE TABLE IF NOT EXISTS tree_commits (id INTEGER PRIMARY KEY CHECK (id = 0), n INTEGER NOT NULL);
INSERT OR IGNORE INTO tree_commits (id, n) VALUES (0, 0);
)";

// Owns a database handle and the statements prepared on it. A prepared statement belongs to its
// handle, so each connection needs its own cache.
struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*> statements;

    ~Connection() {
        // Statements go first: sqlite3_close refuses to close a handle that still has unfinalised
        // ones.
        for (auto& [sql, st] : statements) sqlite3_finalize(st);
        if (db) sqlite3_close(db);
    }

    // For SQL without parameters or wanted rows; it accepts several statements in one string, as
    // the schema needs. The message is allocated by SQLite and is copied before it is freed.
    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw StoreError("sqlite: " + text);
        }
    }

    // Returns the cached statement for this exact text, reset and without old bindings, or
    // compiles and caches it. Two users of the same text on one connection share one cursor, so
    // the second would restart the first; finish one before starting the other.
    sqlite3_stmt* Prepare(const std::string& sql) {
        auto it = statements.find(sql);
        if (it != statements.end()) {
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
        statements.emplace(sql, st);
        return st;
    }
};

namespace {

// Binds text or blobs in order and steps through the rows.
class Statement {
public:
    Statement(SqliteStore::Connection& c, const std::string& sql) : conn(c), st(c.Prepare(sql)) {}
    // Ends the cursor even when only some rows were read, so a cached statement does not keep a
    // read open between uses.
    ~Statement() { sqlite3_reset(st); }

    Statement& Text(const std::string& v) {
        // SQLite numbers parameters from 1, hence the increment before use. SQLITE_TRANSIENT makes
        // it copy the bytes, which temporaries such as Lower(path) need: they are gone by the time
        // Step runs.
        sqlite3_bind_text(st, ++index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Blob(const std::string& v) {
        // data() is not null even for an empty string, so that binds as a zero-length blob and not
        // as NULL, which the NOT NULL sort columns would reject.
        sqlite3_bind_blob(st, ++index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(std::int64_t v) {
        sqlite3_bind_int64(st, ++index, v);
        return *this;
    }
    // True means a row is ready to be read, false that the statement has finished. Anything else,
    // including a lock wait that timed out, throws.
    bool Step() {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(conn.db));
    }
    void Run() {
        while (Step()) {
        }
    }
    std::string Column(int i) const {
        // The text call comes before the byte count, so the length refers to the converted text. A
        // NULL column becomes an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i))) : std::string();
    }
    std::int64_t ColumnInt(int i) const { return sqlite3_column_int64(st, i); }

private:
    SqliteStore::Connection& conn;
    sqlite3_stmt* st;
    int index = 0;
};

// The subtree of a path: the path itself and everything from "path/" up to (not including) "path0".
std::string Upper(const std::string& path) { return path + "0"; }
// Example: for a/b the range runs from a/b/ up to a/b0, so a/b/c falls inside and a/bc outside.
std::string Lower(const std::string& path) { return path + "/"; }

class SqliteTransaction : public TreeTransaction {
public:
    SqliteTransaction(SqliteStore& s, std::unique_ptr<SqliteStore::Connection> c, bool write,
                      const std::vector<IndexSpec>& specs)
        : TreeTransaction(specs), store(s), conn(std::move(c)) {
        // The mutex queues this process's writers, so they wait here and not in SQLite's busy
        // polling.
        if (write) writeLock = std::unique_lock(store.WriteMutex());
        // IMMEDIATE takes the file's write lock at once, which also keeps out writers in other
        // processes. A plain BEGIN would take it at the first write, where it can fail if another
        // connection has written since the first read. If this throws, the members close the
        // connection and free the mutex.
        conn->Exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
        open = true;
    }
    ~SqliteTransaction() override {
        if (open) {
            sqlite3_exec(conn->db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        // Runs before the members are destroyed, so the connection is back in the pool before the
        // next writer gets the mutex.
        store.Release(std::move(conn));
    }

    // A commit that changed the tree counts itself in tree_commits, under the write lock that
    // orders every writer of the file anyway: a process that finds a count it did not make
    // knows another process changed something.
    void Commit() override {
        const TreeChange change = Written();
        const bool counted = !change.paths.empty() || change.everything;
        std::int64_t count = 0;
        if (counted) {
            Statement st(*conn, "UPDATE tree_commits SET n = n + 1 RETURNING n");
            if (st.Step()) count = st.ColumnInt(0);
        }
        conn->Exec("COMMIT");
        open = false;
        if (counted) store.Committed(change, count);
    }

    void CreateAccount(const Account& a) override {
        Statement(*conn, "INSERT INTO accounts (uid, display_name, created_at, last_login_at) VALUES (?, ?, ?, ?)")
            .Text(a.uid)
            .Text(a.displayName)
            .Int(a.createdAtMs)
            .Int(a.lastLoginAtMs)
            .Run();
    }
    std::optional<Account> FindAccount(const std::string& uid) override {
        Statement st(*conn, "SELECT uid, display_name, created_at, last_login_at FROM accounts WHERE uid = ?");
        st.Text(uid);
        if (!st.Step()) return std::nullopt;
        return Account{st.Column(0), st.Column(1), st.ColumnInt(2), st.ColumnInt(3)};
    }
    void UpdateAccount(const Account& a) override {
        Statement(*conn, "UPDATE accounts SET display_name = ?, last_login_at = ? WHERE uid = ?")
            .Text(a.displayName)
            .Int(a.lastLoginAtMs)
            .Text(a.uid)
            .Run();
    }
    bool DeleteAccount(const std::string& uid) override {
        Statement(*conn, "DELETE FROM refresh_tokens WHERE uid = ?").Text(uid).Run();
        Statement(*conn, "DELETE FROM accounts WHERE uid = ?").Text(uid).Run();
        // sqlite3_changes reports on the latest completed change only, so the accounts row must be
        // deleted last; otherwise the result would count refresh tokens.
        return sqlite3_changes(conn->db) > 0;
    }
    std::vector<Account> ListAccounts() override {
        std::vector<Account> out;
        Statement st(*conn,
                     "SELECT uid, display_name, created_at, last_login_at FROM accounts ORDER BY created_at, uid");
        while (st.Step()) out.push_back({st.Column(0), st.Column(1), st.ColumnInt(2), st.ColumnInt(3)});
        return out;
    }
    void AddRefreshToken(const std::string& hash, const std::string& uid, std::int64_t nowMs) override {
        Statement(*conn, "INSERT INTO refresh_tokens (hash, uid, created_at) VALUES (?, ?, ?)")
            .Text(hash)
            .Text(uid)
            .Int(nowMs)
            .Run();
    }
    std::optional<std::string> RefreshTokenOwner(const std::string& hash) override {
        Statement st(*conn, "SELECT uid FROM refresh_tokens WHERE hash = ?");
        st.Text(hash);
        if (!st.Step()) return std::nullopt;
        return st.Column(0);
    }

    void AddEvents(const std::vector<AnalyticsEvent>& events) override {
        // Each pass reuses the same compiled statement from the cache. The events become visible
        // together at Commit, and an empty list does nothing.
        for (const auto& e : events)
            Statement(*conn, "INSERT INTO analytics_events (day, time_ms, name, uid) VALUES (?, ?, ?, ?)")
                .Text(e.day)
                .Int(e.timeMs)
                .Text(e.name)
                .Text(e.uid)
                .Run();
    }
    std::vector<EventCount> CountEvents() override {
        std::vector<EventCount> out;
        Statement st(*conn, "SELECT day, name, COUNT(*) FROM analytics_events GROUP BY day, name ORDER BY day, name");
        while (st.Step()) out.push_back({st.Column(0), st.Column(1), st.ColumnInt(2)});
        return out;
    }

    std::vector<IndexSpec> StoredIndexSpecs() override {
        std::vector<IndexSpec> out;
        // SetStoredIndexSpecs empties the table and inserts in order, so the rowids rise in the
        // order the specs were given.
        Statement st(*conn, "SELECT pattern, child FROM idx_specs ORDER BY rowid");
        while (st.Step()) out.push_back({SplitStoragePath(st.Column(0)), st.Column(1)});
        return out;
    }
    void SetStoredIndexSpecs(const std::vector<IndexSpec>& specs) override {
        Statement(*conn, "DELETE FROM idx_specs").Run();
        for (const auto& s : specs)
            Statement(*conn, "INSERT INTO idx_specs (pattern, child) VALUES (?, ?)")
                .Text(StoragePath(s.pattern))
                .Text(s.child)
                .Run();
    }

protected:
    // Two index ranges each: the path itself, and everything from "path/" up to "path0".
    std::vector<std::pair<std::string, std::string>> LeavesUnder(const std::string& path) override {
        std::vector<std::pair<std::string, std::string>> out;
        Statement exact(*conn, "SELECT value FROM nodes WHERE path = ?");
        exact.Text(path);
        if (exact.Step()) {
            out.emplace_back(path, exact.Column(0));
            return out;  // a leaf has nothing below it
        }
        Statement st(*conn, "SELECT path, value FROM nodes WHERE path >= ? AND path < ? ORDER BY path");
        st.Text(Lower(path)).Text(Upper(path));
        while (st.Step()) out.emplace_back(st.Column(0), st.Column(1));
        return out;
    }
    bool AnyLeafUnder(const std::string& path) override {
        Statement exact(*conn, "SELECT 1 FROM nodes WHERE path = ?");
        exact.Text(path);
        if (exact.Step()) return true;
        Statement st(*conn, "SELECT 1 FROM nodes WHERE path >= ? AND path < ? LIMIT 1");
        st.Text(Lower(path)).Text(Upper(path));
        return st.Step();
    }
    std::vector<std::string> LeafPathsContaining(const std::string& from, const std::string& below,
                                                 const std::string& fragment) override {
        std::vector<std::string> out;
        Statement st(*conn, "SELECT path FROM nodes WHERE path >= ? AND path < ? AND instr(path, ?) > 0 ORDER BY path");
        st.Text(from).Text(below).Text(fragment);
        while (st.Step()) out.push_back(st.Column(0));
        return out;
    }
    void DeleteLeavesUnder(const std::string& path) override {
        Statement(*conn, "DELETE FROM nodes WHERE path = ?").Text(path).Run();
        Statement(*conn, "DELETE FROM nodes WHERE path >= ? AND path < ?").Text(Lower(path)).Text(Upper(path)).Run();
    }
    void DeleteLeaf(const std::string& path) override {
        Statement(*conn, "DELETE FROM nodes WHERE path = ?").Text(path).Run();
    }
    void InsertLeaf(const std::string& path, const std::string& valueJson) override {
        Statement(*conn, "INSERT INTO nodes (path, value) VALUES (?, ?)").Text(path).Text(valueJson).Run();
    }
    void DeleteIndexRowsUnder(const std::string& child, const std::string& location) override {
        Statement(*conn, "DELETE FROM idx WHERE child = ? AND loc = ?").Text(child).Text(location).Run();
        Statement(*conn, "DELETE FROM idx WHERE child = ? AND loc >= ? AND loc < ?")
            .Text(child)
            .Text(Lower(location))
            .Text(Upper(location))
            .Run();
    }
    void DeleteAllIndexRows() override { Statement(*conn, "DELETE FROM idx").Run(); }
    void DeleteIndexRow(const std::string& child, const std::string& location, const std::string& key) override {
        Statement(*conn, "DELETE FROM idx WHERE child = ? AND loc = ? AND key = ?")
            .Text(child)
            .Text(location)
            .Text(key)
            .Run();
    }
    void PutIndexRow(const std::string& child, const std::string& location, const std::string& key,
                     const std::string& valueSort, const std::string& keySort) override {
        Statement(*conn,
                  "INSERT INTO idx (child, loc, key, vsort, ksort) VALUES (?, ?, ?, ?, ?) "
                  "ON CONFLICT (child, loc, key) DO UPDATE SET vsort = excluded.vsort, ksort = excluded.ksort")
            .Text(child)
            .Text(location)
            .Text(key)
            .Blob(valueSort)
            .Blob(keySort)
            .Run();
    }
    std::vector<std::string> IndexKeys(const std::string& child, const std::string& location,
                                       const IndexRange& range) override {
        std::string sql = "SELECT key FROM idx WHERE child = ? AND loc = ?";
        if (range.lower) sql += " AND (vsort, ksort) >= (?, ?)";
        if (range.upper) sql += " AND (vsort, ksort) <= (?, ?)";
        sql += range.fromEnd ? " ORDER BY vsort DESC, ksort DESC" : " ORDER BY vsort, ksort";
        if (range.limit) sql += " LIMIT ?";
        Statement st(*conn, sql);
        st.Text(child).Text(location);
        if (range.lower) st.Blob(range.lower->first).Blob(range.lower->second);
        if (range.upper) st.Blob(range.upper->first).Blob(range.upper->second);
        if (range.limit) st.Int(static_cast<std::int64_t>(range.limit));
        std::vector<std::string> out;
        while (st.Step()) out.push_back(st.Column(0));
        if (range.fromEnd) std::reverse(out.begin(), out.end());
        return out;
    }
    std::uint64_t CountIndexRows(const std::string& child, const std::string& location,
                                 const IndexRange& range) override {
        std::string sql = "SELECT count(*) FROM (SELECT 1 FROM idx WHERE child = ? AND loc = ?";
        if (range.lower) sql += " AND (vsort, ksort) >= (?, ?)";
        if (range.upper) sql += " AND (vsort, ksort) <= (?, ?)";
        if (range.limit) sql += " LIMIT ?";
        sql += ")";
        Statement st(*conn, sql);
        st.Text(child).Text(location);
        if (range.lower) st.Blob(range.lower->first).Blob(range.lower->second);
        if (range.upper) st.Blob(range.upper->first).Blob(range.upper->second);
        if (range.limit) st.Int(static_cast<std::int64_t>(range.limit));
        return st.Step() ? static_cast<std::uint64_t>(st.ColumnInt(0)) : 0;
    }
    std::vector<std::pair<std::string, std::uint64_t>> IndexValueRows(const std::string& child,
                                                                      const std::string& location) override {
        Statement st(*conn,
                     "SELECT vsort, count(*) FROM idx WHERE child = ? AND loc = ? GROUP BY vsort ORDER BY vsort");
        st.Text(child).Text(location);
        std::vector<std::pair<std::string, std::uint64_t>> out;
        while (st.Step()) out.emplace_back(st.Column(0), static_cast<std::uint64_t>(st.ColumnInt(1)));
        return out;
    }
    // The index range and each child's leaves in one statement: the leaf at the child's path, and
    // those from "child/" up to "child0", each found through the primary key.
    std::vector<IndexedLeaf> IndexedLeaves(const std::string& child, const std::string& location,
                                           const IndexRange& range) override {
        std::string sql =
            "WITH k AS (SELECT key, vsort, ksort, loc || '/' || key AS base FROM idx "
            "WHERE child = ? AND loc = ?";
        if (range.lower) sql += " AND (vsort, ksort) >= (?, ?)";
        if (range.upper) sql += " AND (vsort, ksort) <= (?, ?)";
        sql += range.fromEnd ? " ORDER BY vsort DESC, ksort DESC" : " ORDER BY vsort, ksort";
        if (range.limit) sql += " LIMIT ?";
        sql +=
            ") SELECT k.key, n.path, n.value, k.vsort, k.ksort FROM k JOIN nodes n ON n.path = k.base "
            "UNION ALL SELECT k.key, n.path, n.value, k.vsort, k.ksort FROM k JOIN nodes n "
            "ON n.path >= k.base || '/' AND n.path < k.base || '0' ORDER BY 4, 5, 2";
        Statement st(*conn, sql);
        st.Text(child).Text(location);
        if (range.lower) st.Blob(range.lower->first).Blob(range.lower->second);
        if (range.upper) st.Blob(range.upper->first).Blob(range.upper->second);
        if (range.limit) st.Int(static_cast<std::int64_t>(range.limit));
        std::vector<IndexedLeaf> out;
        while (st.Step()) out.push_back({st.Column(0), st.Column(1), st.Column(2)});
        return out;
    }

private:
    SqliteStore& store;
    std::unique_ptr<SqliteStore::Connection> conn;
    // Released when the members are destroyed, after the destructor body has ended the
    // transaction. Commit alone does not let the next writer in.
    std::unique_lock<std::mutex> writeLock;
    bool open = false;
};

}  // namespace

SqliteStore::SqliteStore(const std::string& path, bool sync) : file(path), fullSync(sync) {
    // Memory statistics take a process-wide lock on every allocation; nothing reads them.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK || true;
    (void)configured;
    // Created for this user alone (SQLite gives its -wal and -shm files the same mode).
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    auto c = Acquire();
    // Immediate: two processes creating one fresh database wait for each other instead of
    // meeting in a lock upgrade that SQLite answers with "database is locked" at once.
    c->Exec("BEGIN IMMEDIATE");
    c->Exec(kSchema);
    c->Exec("COMMIT");
    Release(std::move(c));
    watch = Acquire();
    Statement st(*watch, "SELECT n FROM tree_commits");
    if (st.Step()) lastCount = st.ColumnInt(0);
}

void SqliteStore::Committed(const TreeChange& change, std::int64_t count) {
    // Under the write lock: lastCount is this process's alone to change.
    const bool foreign = count != lastCount + 1;
    lastCount = count;
    Announce(foreign ? TreeChange::Everything() : change);
}

// Other processes' commits on the same file (a second server, the operator commands) show in
// tree_commits; it is asked at most once a millisecond, and only while no write of this process
// is under way (that write would see them itself).
void SqliteStore::CheckForeignChanges() {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    if (now - countCheckedNs.load() < 1000000) return;
    std::unique_lock writing(writeMutex, std::try_to_lock);
    if (!writing.owns_lock()) return;
    std::lock_guard lock(watchMutex);
    countCheckedNs = now;
    std::int64_t count = -1;
    try {
        Statement st(*watch, "SELECT n FROM tree_commits");
        if (st.Step()) count = st.ColumnInt(0);
    } catch (const StoreError&) {
        // a file another process is replacing: count as a change
    }
    if (count == lastCount) return;
    lastCount = count;
    Announce(TreeChange::Everything());
}

std::optional<std::uint64_t> SqliteStore::FreeDiskBytes() {
    std::string folder = std::filesystem::path(file).parent_path().string();
    struct statvfs disk {};
    if (statvfs(folder.empty() ? "." : folder.c_str(), &disk) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore::Connection> SqliteStore::Acquire() {
    {
        std::lock_guard lock(mutex);
        if (!idle.empty()) {
            auto c = std::move(idle.back());
            idle.pop_back();
            return c;
        }
    }
    auto c = std::make_unique<Connection>();
    if (sqlite3_open_v2(file.c_str(), &c->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
        std::string why = c->db ? sqlite3_errmsg(c->db) : "out of memory";
        throw StoreError("cannot open " + file + ": " + why);
    }
    sqlite3_busy_timeout(c->db, 10000);
    // Switching a fresh file to WAL may meet another process doing the same, and that wait is
    // not one the busy timeout covers.
    for (int attempt = 0;; ++attempt) {
        try {
            c->Exec("PRAGMA journal_mode=WAL");
            break;
        } catch (const StoreError&) {
            if (attempt >= 100) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    c->Exec(fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    c->Exec("PRAGMA foreign_keys=OFF");
    return c;
}

void SqliteStore::Release(std::unique_ptr<Connection> connection) {
    // A null entry in the pool would be handed out by Acquire as if it were a connection.
    if (!connection) return;
    std::lock_guard lock(mutex);
    idle.push_back(std::move(connection));
}

std::unique_ptr<TreeTransaction> SqliteStore::Begin(bool write) {
    // Acquire runs before the write mutex is taken, so a waiting writer already holds its
    // connection.
    return std::make_unique<SqliteTransaction>(*this, Acquire(), write, indexSpecs);
}

}  // namespace vs
