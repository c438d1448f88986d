#include "server/store/PostgresStore.h"

#include "server/store/RetryOnConflict.h"

#include <libpq-fe.h>

#include <algorithm>
#include <functional>
#include <map>

namespace vs {

static const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS nodes (path TEXT COLLATE "C" PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS idx (
    child TEXT COLLATE "C" NOT NULL, loc TEXT COLLATE "C" NOT NULL, key TEXT COLLATE "C" NOT NULL,
    vsort BYTEA NOT NULL, ksort BYTEA NOT NULL, PRIMARY KEY (child, loc, key));
CREATE INDEX IF NOT EXISTS idx_order ON idx (child, loc, vsort, ksort);
CREATE TABLE IF NOT EXISTS idx_specs (position INTEGER PRIMARY KEY, pattern TEXT NOT NULL, child TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (uid TEXT PRIMARY KEY, display_name TEXT NOT NULL, created_at BIGINT NOT NULL,
    last_login_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS refresh_tokens (hash TEXT PRIMARY KEY, uid TEXT NOT NULL, created_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS refresh_tokens_uid ON refresh_tokens (uid);
CREATE TABLE IF NOT EXISTS analytics_events (day TEXT NOT NULL, time_ms BIGINT NOT NULL, name TEXT NOT NULL,
    uid TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS analytics_events_day ON analytics_events (day, name);
)";

// One advisory lock, taken whole for creating the tables (several servers may start at once)
// and by a write that lost kLossesBeforeAlone conflicts; every other write takes it shared, and
// shared holders never wait for one another. So writes run in parallel, a write that lost once
// or twice simply tries again beside the others (taking the lock whole at once would make every
// writer queue behind it), and one that keeps losing waits for the writes in flight, runs alone
// and cannot lose again: a hot entry with many writers still lets every write through. A write holds it for its session, taken
// before its transaction begins: the transaction's snapshot must come after the wait, or the
// writes that finished during it would count as concurrent and fail it again.
static constexpr int kLossesBeforeAlone = 3;
static const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7652011)";
static const char* kExclusiveLock = "SELECT pg_advisory_lock(7652011)";
static const char* kExclusiveUnlock = "SELECT pg_advisory_unlock(7652011)";
static const char* kSharedLock = "SELECT pg_advisory_lock_shared(7652011)";
static const char* kSharedUnlock = "SELECT pg_advisory_unlock_shared(7652011)";

// Writes are serializable transactions: the database itself finds the writes that overlap (an
// increment of one counter, a conditional write, a rule reading what another write changes) and
// fails all but one of them, which the service runs again. Writes on unrelated paths commit in
// parallel, in one process and across processes.
static const char* kBeginWrite = "BEGIN ISOLATION LEVEL SERIALIZABLE";

struct PostgresStore::Connection {
    PGconn* conn = nullptr;
    ~Connection() {
        if (conn) PQfinish(conn);
    }
};

namespace {

class Result {
public:
    explicit Result(PGresult* r) : res(r) {}
    ~Result() { PQclear(res); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int Rows() const { return PQntuples(res); }
    std::string Get(int row, int col) const {
        return std::string(PQgetvalue(res, row, col), static_cast<std::size_t>(PQgetlength(res, row, col)));
    }
    std::int64_t GetInt(int row, int col) const { return std::stoll(Get(row, col)); }
    std::string Affected() const { return PQcmdTuples(res); }

private:
    PGresult* res;
};

struct Param {
    std::string value;
    bool binary = false;
};

Param T(std::string v) { return {std::move(v), false}; }
Param B(std::string v) { return {std::move(v), true}; }
Param I(std::int64_t v) { return {std::to_string(v), false}; }

std::unique_ptr<Result> Exec(PGconn* conn, const std::string& sql, const std::vector<Param>& params = {}) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const auto& p : params) {
        values.push_back(p.value.data());
        lengths.push_back(static_cast<int>(p.value.size()));
        formats.push_back(p.binary ? 1 : 0);
    }
    // Without parameters the simple protocol runs, which also takes several statements at once.
    PGresult* res = params.empty() ? PQexec(conn, sql.c_str())
                                   : PQexecParams(conn, sql.c_str(), static_cast<int>(params.size()), nullptr,
                                                  values.data(), lengths.data(), formats.data(), 0);
    ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::string message = PQresultErrorMessage(res);
        const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        // serialization_failure, deadlock_detected: the transaction may simply run again
        bool conflict = state && (std::string(state) == "40001" || std::string(state) == "40P01");
        PQclear(res);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        if (conflict) throw StoreConflict("postgresql: " + message);
        throw StoreError("postgresql: " + message);
    }
    return std::make_unique<Result>(res);
}

std::string Upper(const std::string& path) { return path + "0"; }

std::string FromHex(const std::string& hex) {
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string out(hex.size() / 2, '\0');
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out[i / 2] = static_cast<char>((nibble(hex[i]) << 4) | nibble(hex[i + 1]));
    return out;
}
std::string Lower(const std::string& path) { return path + "/"; }

// The index rows of location within the range, as a subquery of (key, vsort, ksort, loc); the
// limit is taken from the end the range asks for, so the rows come in that order.
std::string IndexRangeSql(const std::string& child, const std::string& location, const IndexRange& range,
                          std::vector<Param>& params) {
    params.push_back(T(child));
    params.push_back(T(location));
    std::string sql = "SELECT key, vsort, ksort, loc FROM idx WHERE child = $1 AND loc = $2";
    auto next = [&](Param p) {
        params.push_back(std::move(p));
        return "$" + std::to_string(params.size());
    };
    if (range.lower) {
        std::string a = next(B(range.lower->first)), b = next(B(range.lower->second));
        sql += " AND (vsort, ksort) >= (" + a + ", " + b + ")";
    }
    if (range.upper) {
        std::string a = next(B(range.upper->first)), b = next(B(range.upper->second));
        sql += " AND (vsort, ksort) <= (" + a + ", " + b + ")";
    }
    sql += range.fromEnd ? " ORDER BY vsort DESC, ksort DESC" : " ORDER BY vsort, ksort";
    if (range.limit) sql += " LIMIT " + next(I(static_cast<std::int64_t>(range.limit)));
    return sql;
}

class PostgresTransaction : public TreeTransaction {
public:
    PostgresTransaction(PostgresStore& s, std::unique_ptr<PostgresStore::Connection> c, bool write,
                        const std::vector<IndexSpec>& specs)
        : TreeTransaction(specs), store(s), conn(std::move(c)) {
        if (write) {
            exclusive = conflictsLost >= kLossesBeforeAlone;
            Exec(conn->conn, exclusive ? kExclusiveLock : kSharedLock);
            locked = true;
        }
        Exec(conn->conn, write ? kBeginWrite : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        open = true;
    }
    ~PostgresTransaction() override {
        if (open) {
            PGresult* r = PQexec(conn->conn, "ROLLBACK");
            PQclear(r);
        }
        Unlock();
        // A broken connection, or one still holding the lock, is dropped rather than handed to
        // the next request (closing it lets the lock go).
        if (!locked && PQstatus(conn->conn) == CONNECTION_OK && PQtransactionStatus(conn->conn) == PQTRANS_IDLE)
            store.Release(std::move(conn));
    }

    void Commit() override {
        Exec(conn->conn, "COMMIT");
        open = false;
        Unlock();
    }

    void CreateAccount(const Account& a) override {
        Exec(conn->conn, "INSERT INTO accounts (uid, display_name, created_at, last_login_at) VALUES ($1, $2, $3, $4)",
             {T(a.uid), T(a.displayName), I(a.createdAtMs), I(a.lastLoginAtMs)});
    }
    std::optional<Account> FindAccount(const std::string& uid) override {
        auto r = Exec(conn->conn, "SELECT uid, display_name, created_at, last_login_at FROM accounts WHERE uid = $1",
                      {T(uid)});
        if (r->Rows() == 0) return std::nullopt;
        return Account{r->Get(0, 0), r->Get(0, 1), r->GetInt(0, 2), r->GetInt(0, 3)};
    }
    void UpdateAccount(const Account& a) override {
        Exec(conn->conn, "UPDATE accounts SET display_name = $1, last_login_at = $2 WHERE uid = $3",
             {T(a.displayName), I(a.lastLoginAtMs), T(a.uid)});
    }
    bool DeleteAccount(const std::string& uid) override {
        Exec(conn->conn, "DELETE FROM refresh_tokens WHERE uid = $1", {T(uid)});
        return Exec(conn->conn, "DELETE FROM accounts WHERE uid = $1", {T(uid)})->Affected() != "0";
    }
    std::vector<Account> ListAccounts() override {
        std::vector<Account> out;
        auto r = Exec(conn->conn,
                      "SELECT uid, display_name, created_at, last_login_at FROM accounts ORDER BY created_at, uid");
        for (int i = 0; i < r->Rows(); ++i)
            out.push_back({r->Get(i, 0), r->Get(i, 1), r->GetInt(i, 2), r->GetInt(i, 3)});
        return out;
    }
    void AddRefreshToken(const std::string& hash, const std::string& uid, std::int64_t nowMs) override {
        Exec(conn->conn, "INSERT INTO refresh_tokens (hash, uid, created_at) VALUES ($1, $2, $3)",
             {T(hash), T(uid), I(nowMs)});
    }
    std::optional<std::string> RefreshTokenOwner(const std::string& hash) override {
        auto r = Exec(conn->conn, "SELECT uid FROM refresh_tokens WHERE hash = $1", {T(hash)});
        if (r->Rows() == 0) return std::nullopt;
        return r->Get(0, 0);
    }
    void AddEvents(const std::vector<AnalyticsEvent>& events) override {
        for (const auto& e : events)
            Exec(conn->conn, "INSERT INTO analytics_events (day, time_ms, name, uid) VALUES ($1, $2, $3, $4)",
                 {T(e.day), I(e.timeMs), T(e.name), T(e.uid)});
    }
    std::vector<EventCount> CountEvents() override {
        std::vector<EventCount> out;
        auto r =
            Exec(conn->conn, "SELECT day, name, COUNT(*) FROM analytics_events GROUP BY day, name ORDER BY day, name");
        for (int i = 0; i < r->Rows(); ++i) out.push_back({r->Get(i, 0), r->Get(i, 1), r->GetInt(i, 2)});
        return out;
    }
    std::vector<IndexSpec> StoredIndexSpecs() override {
        std::vector<IndexSpec> out;
        auto r = Exec(conn->conn, "SELECT pattern, child FROM idx_specs ORDER BY position");
        for (int i = 0; i < r->Rows(); ++i) out.push_back({SplitStoragePath(r->Get(i, 0)), r->Get(i, 1)});
        return out;
    }
    void SetStoredIndexSpecs(const std::vector<IndexSpec>& specs) override {
        Exec(conn->conn, "DELETE FROM idx_specs");
        for (std::size_t i = 0; i < specs.size(); ++i)
            Exec(conn->conn, "INSERT INTO idx_specs (position, pattern, child) VALUES ($1, $2, $3)",
                 {I(static_cast<std::int64_t>(i)), T(StoragePath(specs[i].pattern)), T(specs[i].child)});
    }

protected:
    // Two index ranges each: the path itself, and everything from "path/" up to "path0".
    std::vector<std::pair<std::string, std::string>> LeavesUnder(const std::string& path) override {
        std::vector<std::pair<std::string, std::string>> out;
        auto exact = Exec(conn->conn, "SELECT value FROM nodes WHERE path = $1", {T(path)});
        if (exact->Rows() > 0) {
            out.emplace_back(path, exact->Get(0, 0));
            return out;  // a leaf has nothing below it
        }
        auto r = Exec(conn->conn, "SELECT path, value FROM nodes WHERE path >= $1 AND path < $2 ORDER BY path",
                      {T(Lower(path)), T(Upper(path))});
        for (int i = 0; i < r->Rows(); ++i) out.emplace_back(r->Get(i, 0), r->Get(i, 1));
        return out;
    }
    bool AnyLeafUnder(const std::string& path) override {
        return Exec(conn->conn, "SELECT 1 FROM nodes WHERE path = $1", {T(path)})->Rows() > 0 ||
               Exec(conn->conn, "SELECT 1 FROM nodes WHERE path >= $1 AND path < $2 LIMIT 1",
                    {T(Lower(path)), T(Upper(path))})
                       ->Rows() > 0;
    }
    std::vector<std::string> LeafPathsContaining(const std::string& from, const std::string& below,
                                                 const std::string& fragment) override {
        auto r = Exec(conn->conn,
                      "SELECT path FROM nodes WHERE path >= $1 AND path < $2 AND strpos(path, $3) > 0 ORDER BY path",
                      {T(from), T(below), T(fragment)});
        std::vector<std::string> out;
        for (int i = 0; i < r->Rows(); ++i) out.push_back(r->Get(i, 0));
        return out;
    }
    void DeleteLeavesUnder(const std::string& path) override {
        Exec(conn->conn, "DELETE FROM nodes WHERE path = $1", {T(path)});
        Exec(conn->conn, "DELETE FROM nodes WHERE path >= $1 AND path < $2", {T(Lower(path)), T(Upper(path))});
    }
    void DeleteLeaf(const std::string& path) override {
        Exec(conn->conn, "DELETE FROM nodes WHERE path = $1", {T(path)});
    }
    void InsertLeaf(const std::string& path, const std::string& valueJson) override {
        Exec(conn->conn, "INSERT INTO nodes (path, value) VALUES ($1, $2)", {T(path), T(valueJson)});
    }
    void DeleteIndexRowsUnder(const std::string& child, const std::string& location) override {
        Exec(conn->conn, "DELETE FROM idx WHERE child = $1 AND loc = $2", {T(child), T(location)});
        Exec(conn->conn, "DELETE FROM idx WHERE child = $1 AND loc >= $2 AND loc < $3",
             {T(child), T(Lower(location)), T(Upper(location))});
    }
    void DeleteAllIndexRows() override { Exec(conn->conn, "DELETE FROM idx"); }
    void DeleteIndexRow(const std::string& child, const std::string& location, const std::string& key) override {
        Exec(conn->conn, "DELETE FROM idx WHERE child = $1 AND loc = $2 AND key = $3", {T(child), T(location), T(key)});
    }
    void PutIndexRow(const std::string& child, const std::string& location, const std::string& key,
                     const std::string& valueSort, const std::string& keySort) override {
        Exec(conn->conn,
             "INSERT INTO idx (child, loc, key, vsort, ksort) VALUES ($1, $2, $3, $4, $5) "
             "ON CONFLICT (child, loc, key) DO UPDATE SET vsort = excluded.vsort, ksort = excluded.ksort",
             {T(child), T(location), T(key), B(valueSort), B(keySort)});
    }
    std::vector<std::string> IndexKeys(const std::string& child, const std::string& location,
                                       const IndexRange& range) override {
        std::vector<Param> params;
        std::string order = range.fromEnd ? " ORDER BY vsort DESC, ksort DESC" : " ORDER BY vsort, ksort";
        auto r = Exec(conn->conn, "SELECT key FROM (" + IndexRangeSql(child, location, range, params) + ") k" + order,
                      params);
        std::vector<std::string> out;
        for (int i = 0; i < r->Rows(); ++i) out.push_back(r->Get(i, 0));
        if (range.fromEnd) std::reverse(out.begin(), out.end());
        return out;
    }
    std::uint64_t CountIndexRows(const std::string& child, const std::string& location,
                                 const IndexRange& range) override {
        std::vector<Param> params;
        auto r =
            Exec(conn->conn, "SELECT count(*) FROM (" + IndexRangeSql(child, location, range, params) + ") k", params);
        return static_cast<std::uint64_t>(r->GetInt(0, 0));
    }
    std::vector<std::pair<std::string, std::uint64_t>> IndexValueRows(const std::string& child,
                                                                      const std::string& location) override {
        // The sort bytes come back as hex text: the results here are read as text throughout.
        auto r = Exec(conn->conn,
                      "SELECT encode(vsort, 'hex'), count(*) FROM idx WHERE child = $1 AND loc = $2 "
                      "GROUP BY vsort ORDER BY vsort",
                      {T(child), T(location)});
        std::vector<std::pair<std::string, std::uint64_t>> out;
        out.reserve(static_cast<std::size_t>(r->Rows()));
        for (int i = 0; i < r->Rows(); ++i)
            out.emplace_back(FromHex(r->Get(i, 0)), static_cast<std::uint64_t>(r->GetInt(i, 1)));
        return out;
    }
    // The index range and each child's leaves in one statement: the leaf at the child's path, or
    // those from "child/" up to "child0", found through the primary key for each index row.
    std::vector<IndexedLeaf> IndexedLeaves(const std::string& child, const std::string& location,
                                           const IndexRange& range) override {
        std::vector<Param> params;
        std::string sql = "WITH k AS (SELECT key, vsort, ksort, loc || '/' || key AS base FROM (" +
                          IndexRangeSql(child, location, range, params) +
                          ") r) "
                          "SELECT k.key, n.path, n.value FROM k CROSS JOIN LATERAL ("
                          "SELECT path, value FROM nodes WHERE path = k.base UNION ALL "
                          "SELECT path, value FROM nodes WHERE path >= k.base || '/' AND path < k.base || '0') n "
                          "ORDER BY k.vsort, k.ksort, n.path";
        auto r = Exec(conn->conn, sql, params);
        std::vector<IndexedLeaf> out;
        out.reserve(static_cast<std::size_t>(r->Rows()));
        for (int i = 0; i < r->Rows(); ++i) out.push_back({r->Get(i, 0), r->Get(i, 1), r->Get(i, 2)});
        return out;
    }

private:
    PostgresStore& store;
    std::unique_ptr<PostgresStore::Connection> conn;
    bool open = false;
    bool locked = false, exclusive = false;

    void Unlock() {
        if (!locked) return;
        PGresult* r = PQexec(conn->conn, exclusive ? kExclusiveUnlock : kSharedUnlock);
        if (PQresultStatus(r) == PGRES_TUPLES_OK) locked = false;
        PQclear(r);
    }
};

}  // namespace

PostgresStore::PostgresStore(std::string u, unsigned connectTimeout, unsigned statementTimeout)
    : url(std::move(u)), connectTimeoutS(connectTimeout), statementTimeoutMs(statementTimeout) {
    auto c = Acquire();
    // Several servers may start at once: one creates the tables, the others wait for it.
    Exec(c->conn, "BEGIN");
    Exec(c->conn, kSchemaLock);
    Exec(c->conn, kSchema);
    Exec(c->conn, "COMMIT");
    Release(std::move(c));
}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<PostgresStore::Connection> PostgresStore::Acquire() {
    {
        std::lock_guard lock(mutex);
        if (!idle.empty()) {
            auto c = std::move(idle.back());
            idle.pop_back();
            return c;
        }
    }
    auto c = std::make_unique<Connection>();
    // Defaults first: what the URL names overrides them.
    std::string timeout = std::to_string(connectTimeoutS);
    std::string options = "-c statement_timeout=" + std::to_string(statementTimeoutMs);
    const char* keys[] = {"connect_timeout",  "keepalives", "keepalives_idle", "keepalives_interval",
                          "keepalives_count", "options",    "dbname",          nullptr};
    const char* values[] = {timeout.c_str(), "1", "30", "10", "3", options.c_str(), url.c_str(), nullptr};
    c->conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(c->conn) != CONNECTION_OK) {
        std::string message = PQerrorMessage(c->conn);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        throw StoreError("cannot connect to PostgreSQL: " + message);
    }
    PGresult* r = PQexec(c->conn, "SET client_min_messages TO WARNING");
    PQclear(r);
    return c;
}

void PostgresStore::Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex);
    idle.push_back(std::move(connection));
}

// The database's current snapshot (the transactions it counts as done, and those still running)
// names exactly what a read would see: two equal snapshots see the same data, and any commit
// changes it. Asking for it reads no table, so it costs writers nothing. Its text is folded to a
// number; the read that follows takes a snapshot at least as new, so a kept answer is never
// older than the generation it is filed under.
std::int64_t PostgresStore::Generation() {
    auto c = Acquire();
    auto r = Exec(c->conn, "SELECT pg_current_snapshot()::text");
    std::int64_t value = r->Rows() ? static_cast<std::int64_t>(std::hash<std::string>{}(r->Get(0, 0))) : -1;
    Release(std::move(c));
    return value;
}

std::unique_ptr<TreeTransaction> PostgresStore::Begin(bool write) {
    return std::make_unique<PostgresTransaction>(*this, Acquire(), write, indexSpecs);
}

}  // namespace vs
