#include "server/store/PostgresStore.h"

#include "server/store/PostgresChangeListener.h"
#include "server/store/RetryOnConflict.h"

#include <libpq-fe.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <thread>
#include <unordered_map>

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

// Taken for creating the tables: several servers may start at once.
static const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7652011)";

// A write of the tree locks the places it writes and reads, then runs in one snapshot taken after
// those locks (repeatable read): a place is a path cut at a depth where players' data parts (a
// board's entry, a user's folder), and a write holds its places whole and every place above them
// shared, so two writes that meet on any path wait for each other rather than fail, and writes
// elsewhere share nothing, not even an index page's predicate lock. Other writes (accounts,
// events) are serializable transactions, which the database itself orders.
static const char* kBeginPlaces = "BEGIN ISOLATION LEVEL REPEATABLE READ";
static const char* kBeginWrite = "BEGIN ISOLATION LEVEL SERIALIZABLE";
static const char* kBeginRead = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";

// The place locks are advisory locks held for the session, taken before the transaction begins
// (its snapshot must come after every wait), all in one order: shallower places first.
static const char* kSharedLock = "pg_advisory_lock_shared";
static const char* kSharedUnlock = "pg_advisory_unlock_shared";
static const char* kExclusiveLock = "pg_advisory_lock";
static const char* kExclusiveUnlock = "pg_advisory_unlock";

// What the commits of a process changed reaches the other processes on this channel, a notice
// every millisecond or so for all the commits in it, sent beside the writes rather than by them:
// a notice takes a lock on the whole database until its transaction ends, which would make every
// write wait for every other.
static const char* kChannel = "veltrane_changes";
static const char* kNotify = "SELECT pg_notify('veltrane_changes', $1)";
static constexpr auto kNoticeGathering = std::chrono::milliseconds(1);

struct PostgresStore::Connection {
    PGconn* conn = nullptr;
    /// The statements this connection has prepared, by their text: each is parsed and planned
    /// once per connection rather than once per use.
    std::unordered_map<std::string, std::string> prepared;
    ~Connection() {
        if (conn) PQfinish(conn);
    }
};

namespace {

// Owns one libpq result; copying is deleted because two owners would clear it twice. Exec asks for
// text results, so GetInt has to parse decimal digits.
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
    // The row count is text: "1" after deleting one row, "0" when nothing matched.
    std::string Affected() const { return PQcmdTuples(res); }

private:
    PGresult* res;
};

// With binary false the server parses the text into the parameter's type; with true the bytes go
// over unchanged, as the BYTEA sort columns need.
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

// A statement whose answer nothing waits for (BEGIN, a write's rows), kept until the next one
// that is waited for; syncAfter ends a pipeline segment, so that an error in it spares the next.
struct Queued {
    std::string sql;
    std::vector<Param> params;
    bool syncAfter = false;
    bool mayFail = false;  ///< its error is counted, not thrown (what follows a commit)
};

// Sends the queued statements and then `last` in one pipeline, one round trip in all, and
// returns last's result; throws the first error any of them met, once every answer is read.
std::unique_ptr<Result> RunPipeline(PostgresStore::Connection& connection, std::vector<Queued>& queued,
                                    const std::string& sql, const std::vector<Param>& params, bool lastMayFail = false,
                                    int* ignored = nullptr) {
    PGconn* conn = connection.conn;
    if (queued.empty() && params.empty() && !lastMayFail) return Exec(conn, sql, params);
    queued.push_back({sql, params, true, lastMayFail});
    std::vector<Queued> batch = std::move(queued);
    queued.clear();
    if (!PQenterPipelineMode(conn)) throw StoreError(std::string("postgresql: ") + PQerrorMessage(conn));
    int syncs = 0;
    // Each answer to come: a statement's preparation (its text), or a statement's result (null).
    std::vector<const std::string*> preparing;
    for (const auto& q : batch) {
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        for (const auto& p : q.params) {
            values.push_back(p.value.data());
            lengths.push_back(static_cast<int>(p.value.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
        auto known = connection.prepared.find(q.sql);
        if (known == connection.prepared.end()) {
            std::string name = "s" + std::to_string(connection.prepared.size());
            if (!PQsendPrepare(conn, name.c_str(), q.sql.c_str(), static_cast<int>(q.params.size()), nullptr)) break;
            known = connection.prepared.emplace(q.sql, std::move(name)).first;
            preparing.push_back(&known->first);
        }
        preparing.push_back(nullptr);
        if (!PQsendQueryPrepared(conn, known->second.c_str(), static_cast<int>(q.params.size()), values.data(),
                                 lengths.data(), formats.data(), 0))
            break;
        if (q.syncAfter) {
            if (!PQpipelineSync(conn)) break;
            ++syncs;
        }
    }
    std::string error, state;
    PGresult* lastResult = nullptr;
    std::size_t index = 0, answer = 0;
    int seen = 0, nulls = 0;
    while (seen < syncs && nulls < 2) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            ++nulls;  // between two statements' answers; twice in a row: nothing more is coming
            continue;
        }
        nulls = 0;
        ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            ++seen;
            PQclear(r);
            continue;
        }
        const bool failed = status == PGRES_FATAL_ERROR || status == PGRES_NONFATAL_ERROR;
        const std::string* preparation = answer < preparing.size() ? preparing[answer] : nullptr;
        ++answer;
        if (preparation) {
            // One that failed, or never ran after an error, is prepared anew next time.
            if (status != PGRES_COMMAND_OK) connection.prepared.erase(*preparation);
            if (failed && error.empty()) error = PQresultErrorMessage(r);
            PQclear(r);
            continue;
        }
        if (failed && index < batch.size() && batch[index].mayFail) {
            if (ignored) ++*ignored;
        } else if (failed && error.empty()) {
            error = PQresultErrorMessage(r);
            const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            state = s ? s : "";
        }
        if (index + 1 == batch.size() && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK))
            lastResult = r;
        else
            PQclear(r);
        ++index;
    }
    PQexitPipelineMode(conn);
    if (seen < syncs && error.empty()) error = PQerrorMessage(conn);
    if (!error.empty()) {
        if (lastResult) PQclear(lastResult);
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        if (state == "40001" || state == "40P01") throw StoreConflict("postgresql: " + error);
        throw StoreError("postgresql: " + error);
    }
    if (!lastResult) lastResult = PQmakeEmptyPGresult(conn, PGRES_COMMAND_OK);
    return std::make_unique<Result>(lastResult);
}

// The advisory lock of a place, the same in every process (FNV-1a of its first `depth` keys).
std::int64_t LockKeyOf(const Path& path, std::size_t depth) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < depth && i < path.size(); ++i)
        for (unsigned char c : "/" + path[i]) hash = (hash ^ c) * 1099511628211ull;
    return static_cast<std::int64_t>(hash);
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
    /// locks: (depth, key) → whole, in the order they are taken.
    PostgresTransaction(PostgresStore& s, std::unique_ptr<PostgresStore::Connection> c, const char* begin,
                        const std::vector<IndexSpec>& specs,
                        const std::map<std::pair<std::size_t, std::int64_t>, bool>& locks)
        : TreeTransaction(specs), store(s), conn(std::move(c)) {
        // One statement takes them all, in order.
        std::string sql;
        std::vector<Param> keys;
        for (const auto& [place, whole] : locks) {
            keys.push_back(I(place.second));
            sql += std::string(sql.empty() ? "SELECT " : ", ") + (whole ? kExclusiveLock : kSharedLock) + "($" +
                   std::to_string(keys.size()) + "::bigint)";
            locked.emplace_back(place.second, whole);
        }
        if (!sql.empty()) Queue(sql, std::move(keys), true);
        Queue(begin);
    }

    ~PostgresTransaction() override {
        if (!sent) {
            // Nothing reached the database: no lock, no transaction.
            store.Release(std::move(conn));
            return;
        }
        queued.clear();
        PGTransactionStatusType status = PQtransactionStatus(conn->conn);
        if (status == PQTRANS_INTRANS || status == PQTRANS_INERROR) {
            PGresult* r = PQexec(conn->conn, "ROLLBACK");
            PQclear(r);
        }
        Unlock();
        // A broken connection, or one still holding a lock, is dropped rather than handed to the
        // next request (closing it lets the lock go).
        if (locked.empty() && PQstatus(conn->conn) == CONNECTION_OK &&
            PQtransactionStatus(conn->conn) == PQTRANS_IDLE && PQpipelineStatus(conn->conn) == PQ_PIPELINE_OFF)
            store.Release(std::move(conn));
    }

    // The rows written so far, the commit, the locks' release and the notice to the other
    // processes go in one round trip; what follows the commit may fail without undoing it.
    void Commit() override {
        queued.push_back({"COMMIT", {}, true});
        const TreeChange change = Written();
        // After the commit, in a statement that may fail without undoing it, the locks go.
        Queued after = Unlocking();
        if (!after.sql.empty()) queued.push_back(std::move(after));
        Queued last = std::move(queued.back());
        queued.pop_back();
        sent = true;
        int ignored = 0;
        RunPipeline(*conn, queued, last.sql, last.params, last.mayFail, &ignored);
        if (ignored == 0) locked.clear();
        store.Committed(change);
    }

    // Every statement waited for first sends what is queued, so it sees the transaction's writes.
    std::unique_ptr<Result> Exec(PGconn* c, const std::string& sql, const std::vector<Param>& params = {}) {
        sent = true;
        (void)c;  // always this transaction's connection
        return RunPipeline(*conn, queued, sql, params);
    }

    // A uid that already exists violates the primary key and throws StoreError.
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
    // The creation time is left as stored, whatever the argument holds. An unknown uid changes
    // nothing and raises no error.
    void UpdateAccount(const Account& a) override {
        Exec(conn->conn, "UPDATE accounts SET display_name = $1, last_login_at = $2 WHERE uid = $3",
             {T(a.displayName), I(a.lastLoginAtMs), T(a.uid)});
    }
    // Removes the account's refresh tokens as well, since the schema has no cascade. The result
    // tells only whether the account row existed.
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
    // Rows have no natural order in PostgreSQL, so the position column restores the order in which
    // the specs were passed to SetStoredIndexSpecs.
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
    // The writes wait for nothing: they are queued and go with the next statement waited for.
    void DeleteLeavesUnder(const std::string& path) override {
        Queue("DELETE FROM nodes WHERE path = $1 OR (path >= $2 AND path < $3)",
              {T(path), T(Lower(path)), T(Upper(path))});
    }
    // The leaves on the way down to a write go in the statement that clears below it.
    void DeleteLeaf(const std::string& path) override {
        static const std::string kDelete = "DELETE FROM nodes WHERE ";
        if (!queued.empty() && queued.back().sql.compare(0, kDelete.size(), kDelete) == 0 &&
            queued.back().params.size() < 64) {
            Queued& q = queued.back();
            q.params.push_back(T(path));
            q.sql += " OR path = $" + std::to_string(q.params.size());
            return;
        }
        Queue(kDelete + "path = $1", {T(path)});
    }
    // One statement: the leaves that stay are updated only where their value changed (a score
    // rewrites one row, in place), the others under path go, new ones come.
    void ReplaceLeavesUnder(const std::string& path,
                            const std::vector<std::pair<std::string, std::string>>& leaves) override {
        Json fresh = Json::object();
        for (const auto& [leaf, valueJson] : leaves) fresh[leaf] = valueJson;
        Queue(
            "WITH fresh AS (SELECT key COLLATE \"C\" AS path, value FROM json_each_text($1::json)), "
            "gone AS (DELETE FROM nodes WHERE (path = $2 OR (path >= $3 AND path < $4)) "
            "AND path NOT IN (SELECT path FROM fresh)) "
            "INSERT INTO nodes (path, value) SELECT path, value FROM fresh "
            "ON CONFLICT (path) DO UPDATE SET value = excluded.value WHERE nodes.value <> excluded.value",
            {T(fresh.dump(-1, ' ', false, Json::error_handler_t::replace)), T(path), T(Lower(path)), T(Upper(path))});
    }
    // The leaves of one value go in one statement.
    void InsertLeaf(const std::string& path, const std::string& valueJson) override {
        static const std::string kInsert = "INSERT INTO nodes (path, value) VALUES ";
        if (!queued.empty() && queued.back().sql.compare(0, kInsert.size(), kInsert) == 0 &&
            queued.back().params.size() < 200) {
            Queued& q = queued.back();
            q.sql += ", ($" + std::to_string(q.params.size() + 1) + ", $" + std::to_string(q.params.size() + 2) + ")";
            q.params.push_back(T(path));
            q.params.push_back(T(valueJson));
            return;
        }
        Queue(kInsert + "($1, $2)", {T(path), T(valueJson)});
    }
    void DeleteIndexRowsUnder(const std::string& child, const std::string& location) override {
        Queue("DELETE FROM idx WHERE child = $1 AND (loc = $2 OR (loc >= $3 AND loc < $4))",
              {T(child), T(location), T(Lower(location)), T(Upper(location))});
    }
    void DeleteAllIndexRows() override { Queue("DELETE FROM idx"); }
    void DeleteIndexRow(const std::string& child, const std::string& location, const std::string& key) override {
        Queue("DELETE FROM idx WHERE child = $1 AND loc = $2 AND key = $3", {T(child), T(location), T(key)});
    }
    void PutIndexRow(const std::string& child, const std::string& location, const std::string& key,
                     const std::string& valueSort, const std::string& keySort) override {
        Queue(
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
    // Longer queues are sent on their own: a pipeline's answers must fit the socket's buffers.
    static constexpr std::size_t kMaxQueued = 256;

    void Queue(const std::string& sql, std::vector<Param> params = {}, bool syncAfter = false) {
        queued.push_back({sql, std::move(params), syncAfter});
        if (queued.size() >= kMaxQueued) {
            Queued last = std::move(queued.back());
            queued.pop_back();
            Exec(conn->conn, last.sql, last.params);
        }
    }

    // The statement that lets every lock go (none when there is none).
    Queued Unlocking() const {
        Queued q;
        for (auto [key, whole] : locked) {
            q.params.push_back(I(key));
            q.sql += std::string(q.sql.empty() ? "SELECT " : ", ") + (whole ? kExclusiveUnlock : kSharedUnlock) + "($" +
                     std::to_string(q.params.size()) + "::bigint)";
        }
        q.mayFail = true;
        return q;
    }

    void Unlock() {
        if (locked.empty()) return;
        queued.clear();
        Queued q = Unlocking();
        int ignored = 0;
        try {
            RunPipeline(*conn, queued, q.sql, q.params, true, &ignored);
        } catch (const StoreError&) {
            ignored = 1;
        }
        if (ignored == 0) locked.clear();
    }

    PostgresStore& store;
    std::unique_ptr<PostgresStore::Connection> conn;
    std::vector<Queued> queued;
    std::vector<std::pair<std::int64_t, bool>> locked;  // the advisory locks held (or queued), whole or not
    bool sent = false;                                  // something reached the database
};

}  // namespace

PostgresStore::PostgresStore(std::string u, unsigned connectTimeout, unsigned statementTimeout)
    : url(std::move(u)), connectTimeoutS(connectTimeout), statementTimeoutMs(statementTimeout) {
    std::random_device random;
    processTag = std::to_string(random()) + "-" + std::to_string(random()) + "-" + std::to_string(::getpid());
    auto c = Acquire();
    // Several servers may start at once: one creates the tables, the others wait for it.
    Exec(c->conn, "BEGIN");
    Exec(c->conn, kSchemaLock);
    Exec(c->conn, kSchema);
    Exec(c->conn, "COMMIT");
    Release(std::move(c));
}

PostgresStore::~PostgresStore() {
    listener.reset();
    StopNotices();
}

std::unique_ptr<PostgresStore::Connection> PostgresStore::Acquire() {
    {
        std::lock_guard lock(mutex);
        if (!idle.empty()) {
            auto c = std::move(idle.back());
            idle.pop_back();
            return c;
        }
    }
    return Connect();
}

std::unique_ptr<PostgresStore::Connection> PostgresStore::Connect() {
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

// The pool has no upper limit; it grows with the number of connections in use at the same time.
void PostgresStore::Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex);
    idle.push_back(std::move(connection));
}

std::unique_ptr<TreeTransaction> PostgresStore::Begin(bool write) {
    return std::make_unique<PostgresTransaction>(*this, Acquire(), write ? kBeginWrite : kBeginRead, indexSpecs,
                                                 std::map<std::pair<std::size_t, std::int64_t>, bool>());
}

// Whether the first `n` segments of an index's pattern ("$" standing for any key) and of a path agree.
static bool PatternLeadsTo(const Path& pattern, const Path& path, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (pattern[i][0] != '$' && pattern[i] != path[i]) return false;
    return true;
}

// Players' data parts two keys down ("/leaderBoard/<uid>", "/users/<uid>"), or one key below
// an indexed location deeper than that (a board per day: "/daily/<day>/<uid>").
std::size_t PostgresStore::PlaceDepth(const Path& path) const {
    std::size_t depth = 2;
    for (const auto& index : indexSpecs)
        if (path.size() > index.pattern.size() && PatternLeadsTo(index.pattern, path, index.pattern.size()))
            depth = std::max(depth, index.pattern.size() + 1);
    return std::min(depth, path.size());
}

// Whether a path deeper than place can be a place of its own: below the depth of places, or on
// the way to an indexed location that lies deeper.
bool PostgresStore::HasPlacesBelow(const Path& place) const {
    if (place.size() < 2) return true;
    for (const auto& index : indexSpecs)
        if (index.pattern.size() >= place.size() && PatternLeadsTo(index.pattern, place, place.size())) return true;
    return false;
}

// The places of the paths written and read, each held whole; every place above a held one is
// held shared. (Two writes that only read one place wait for each other too: rules that read
// beyond what they write are rare.)
std::vector<Path> PostgresStore::Places(const std::vector<Path>& writes, const std::vector<Path>& reads) const {
    std::vector<Path> out;
    for (const auto* paths : {&writes, &reads})
        for (const auto& p : *paths)
            out.emplace_back(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(PlaceDepth(p)));
    return out;
}

std::unique_ptr<TreeTransaction> PostgresStore::BeginWrite(const std::vector<Path>& writes,
                                                           const std::vector<Path>& reads) {
    // A place above others is held shared by their writers on one of kStripes locks, chosen by
    // the writer's own place, so that the many writers below one board (or the root) do not
    // all meet on one lock of the database's; a write of such a place holds every stripe.
    constexpr std::int64_t kStripes = 16;
    auto stripe = [](std::int64_t key, std::int64_t n) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(key) ^
                                         static_cast<std::uint64_t>(n + 1) * 0x9E3779B97F4A7C15ull);
    };
    std::map<std::pair<std::size_t, std::int64_t>, bool> locks;
    for (const auto& place : Places(writes, reads)) {
        const std::int64_t own = LockKeyOf(place, place.size());
        for (std::size_t depth = 0; depth < place.size(); ++depth)
            locks[{depth, stripe(LockKeyOf(place, depth),
                                 static_cast<std::int64_t>(static_cast<std::uint64_t>(own) % kStripes))}] |= false;
        locks[{place.size(), own}] = true;
        if (HasPlacesBelow(place))
            for (std::int64_t n = 0; n < kStripes; ++n) locks[{place.size(), stripe(own, n)}] = true;
    }
    return std::make_unique<PostgresTransaction>(*this, Acquire(), kBeginPlaces, indexSpecs, locks);
}

std::vector<Path> PostgresStore::Unguarded(const std::vector<Path>& writes, const std::vector<Path>& reads,
                                           const std::vector<Path>& read) const {
    const auto places = Places(writes, reads);
    std::vector<Path> out;
    for (const auto& r : read)
        if (std::none_of(places.begin(), places.end(), [&](const Path& p) { return StartsWith(r, p); }))
            out.push_back(r);
    return out;
}

// A notice names its process and the paths; one too long for a notice says "everything".
void PostgresStore::Committed(const TreeChange& change) {
    if (change.paths.empty() && !change.everything) return;
    Announce(change);
    {
        std::unique_lock lock(noticeMutex);
        if (!notifier) {
            // A process that does not serve (an operator command) tells the others at once.
            lock.unlock();
            try {
                auto c = Acquire();
                Exec(c->conn, kNotify, {T(NoticeOf(change))});
                Release(std::move(c));
            } catch (const StoreError& e) {
                std::cerr << "store: cannot tell the servers of a change: " << e.what() << "\n";
            }
            return;
        }
        pendingNotice.everything |= change.everything;
        if (!pendingNotice.everything)
            pendingNotice.paths.insert(pendingNotice.paths.end(), change.paths.begin(), change.paths.end());
        if (pendingNotice.paths.size() > 64) pendingNotice = TreeChange::Everything();
        noticePending = true;
    }
    noticeWake.notify_one();
}

// Sends what the commits of the last moment changed, until told to stop (sending what is left).
void PostgresStore::SendNotices() {
    std::unique_lock lock(noticeMutex);
    for (;;) {
        noticeWake.wait(lock, [&] { return noticePending || stopNotices; });
        if (!noticePending) return;
        if (!stopNotices) {
            lock.unlock();
            std::this_thread::sleep_for(kNoticeGathering);  // more commits join this notice
            lock.lock();
        }
        TreeChange batch = std::move(pendingNotice);
        pendingNotice = TreeChange();
        noticePending = false;
        lock.unlock();
        try {
            auto c = Acquire();
            Exec(c->conn, kNotify, {T(NoticeOf(batch))});
            Release(std::move(c));
        } catch (const StoreError& e) {
            // The others may keep what this change retires: they are told "everything" once
            // the database answers again.
            std::cerr << "store: cannot tell the other processes of a change: " << e.what() << "\n";
            lock.lock();
            pendingNotice = TreeChange::Everything();
            noticePending = true;
            if (stopNotices) return;
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        lock.lock();
    }
}

std::string PostgresStore::NoticeOf(const TreeChange& change) const {
    static constexpr std::size_t kMaxNoticeBytes = 7000;  // PostgreSQL takes up to 8000
    Json notice{{"from", processTag}};
    if (!change.everything) notice["paths"] = change.paths;
    std::string text = notice.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() <= kMaxNoticeBytes) return text;
    return Json{{"from", processTag}}.dump();
}

void PostgresStore::Heard(const std::string& text) {
    Json notice = Json::parse(text, nullptr, false);
    if (notice.is_object() && notice.value("from", "") == processTag) return;
    TreeChange change;
    const auto paths = notice.is_object() ? notice.find("paths") : notice.end();
    if (notice.is_object() && paths != notice.end() && paths->is_array()) {
        for (const auto& p : *paths)
            if (p.is_string()) change.paths.push_back(p.get<std::string>());
    } else {
        change = TreeChange::Everything();  // another process's "everything", or a notice nobody here sent
    }
    Announce(change);
}

void PostgresStore::StopNotices() {
    {
        std::lock_guard lock(noticeMutex);
        stopNotices = true;
    }
    noticeWake.notify_one();
    if (notifier) notifier->join();
    std::lock_guard lock(noticeMutex);
    notifier.reset();
    stopNotices = false;
}

void PostgresStore::WatchChanges(std::function<void(const TreeChange&)> told) {
    listener.reset();  // its thread announces no more
    StopNotices();
    const bool anyone = static_cast<bool>(told);
    TreeStore::WatchChanges(std::move(told));
    if (!anyone) return;
    Announce(TreeChange::Watching(false));  // nothing is kept until the listener listens
    listener = std::make_unique<PostgresChangeListener>(
        [this] {
            auto c = Connect();
            PGconn* raw = c->conn;
            c->conn = nullptr;
            return raw;
        },
        kChannel, [this](const std::string& notice) { Heard(notice); },
        [this](bool on) {
            Announce(TreeChange::Watching(on));
            listening = on;
        });
    {
        std::lock_guard lock(noticeMutex);
        notifier = std::make_unique<std::thread>([this] { SendNotices(); });
    }
    // Serving starts with the notices heard (or after the connect timeout, keeping nothing).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(connectTimeoutS);
    while (!listening && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace vs
