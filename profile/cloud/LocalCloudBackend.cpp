#include "profile/cloud/LocalCloudBackend.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "formats/time/UtcStamp.h"
#include "profile/cloud/TreeJson.h"
#include "runtime/JsonLimits.h"
#include "runtime/Log.h"

namespace veltrane::cloud {
namespace {

using nlohmann::json;

std::string DumpLeaf(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

// One prepared statement; finalized when it goes out of scope.
class Statement {
public:
    // A failed prepare or bind stays in rc: later binds do nothing and Step returns that code, so
    // testing the result of Step covers all three.
    Statement(sqlite3* handle, const char* sql) : db(handle) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc == SQLITE_OK; }
    void Bind(int index, const std::string& text) {
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return rc == SQLITE_OK ? sqlite3_step(stmt) : rc; }
    std::string Column(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, i))) : std::string();
    }
    std::string Error() const { return sqlite3_errmsg(db); }

private:
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    int rc;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

// Rows of a subtree: the node itself or any path below it. Segments never hold '/', and '0'
// is the byte after '/', so the range is exactly the descendants.
constexpr const char* kSubtreeWhere = "path = ?1 OR (path > ?2 AND path < ?3)";

// For "/a" the bounds are "/a/" and "/a0": "/a/b" lies between them, "/ab" and "/a-x" do not. The
// root's empty path gives "/" and "0", which takes in the whole tree.
void BindSubtree(Statement& s, const std::string& path) {
    s.Bind(1, path);
    s.Bind(2, path + "/");
    s.Bind(3, path + "0");
}

// At "/a", {"x":1,"y":{"z":2}} gives the rows "/a/x" and "/a/y/z". Nulls and empty objects give no
// row, so they read back as absent.
void Flatten(const std::string& path, const json& v, std::vector<std::pair<std::string, std::string>>& rows) {
    if (v.is_object()) {
        for (const auto& [k, child] : v.items()) Flatten(path + "/" + k, child, rows);
    } else if (!v.is_null()) {
        rows.emplace_back(path, DumpLeaf(v));
    }
}

}  // namespace

LocalCloudBackend::LocalCloudBackend(std::shared_ptr<MainLoopQueue> q, const rt::DataFolder& f, int busyMs)
    : CloudBackend(std::move(q)), folder(f), busyTimeoutMs(busyMs) {
    LoadAccount();
    OpenDatabase();
}

LocalCloudBackend::~LocalCloudBackend() { CloseDatabase(); }

std::string LocalCloudBackend::NewUserId() {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device entropy;
    // sizeof counts the terminator, 63 in all, so the highest index is 61, the last of the 62
    // characters.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 2);
    std::string id(28, 'A');
    for (char& c : id) c = alphabet[pick(entropy)];
    return id;
}

// --- account ---

void LocalCloudBackend::LoadAccount() {
    account.reset();
    auto read = folder.ReadChecked(accountFileName, kMaxAccountBytes);
    if (read.status == rt::safefile::ReadStatus::Missing) return;  // never signed in on this device
    // A missing file has returned already, so having no account after this point is a failure; why
    // holds the read error or, if the bytes were read, the parser's reason.
    std::string why = read.error;
    if (read) account = ParseAccount(read.bytes, why);
    if (!account) {
        folder.SetAside(accountFileName, why);
        rt::Log::Error(std::string("Local account file ") + accountFileName + " is damaged (" + why + "), signed out");
    }
}

std::optional<Account> LocalCloudBackend::ParseAccount(std::string_view text, std::string& why) {
    auto parsed = rt::ParseJson<json>(text, {kMaxAccountBytes, 4}, why);
    if (!parsed) return std::nullopt;
    const json& j = *parsed;
    // The id serves as a key in the tree, so one that fails the segment check is refused now and
    // not at each later request. A missing display name reads as empty.
    if (!j.is_object())
        why = "not a JSON object";
    else if (!j.contains("userId") || !j["userId"].is_string())
        why = "no user id";
    else if (std::string e = CheckPathSegment(j["userId"].get<std::string>()); !e.empty())
        why = "unusable user id: " + e;
    else if (j.contains("displayName") && !j["displayName"].is_string())
        why = "display name is not text";
    else
        return Account{j["userId"].get<std::string>(), j.value("displayName", std::string())};
    return std::nullopt;
}

bool LocalCloudBackend::SaveAccount(const Account& a) {
    json j = {{"userId", a.userId}, {"displayName", a.displayName}};
    return folder.Write(accountFileName, DumpLeaf(j), 0600);
}

void LocalCloudBackend::DoSignInAnonymously(Completion<Account> done) {
    // Signing in again returns the same account. A new one is saved before it is adopted, so a
    // failed write leaves the player signed out and not with an id that a restart would lose.
    if (!account) {
        Account fresh{NewUserId(), ""};
        if (!SaveAccount(fresh)) return Fail(std::move(done), "cannot store the new account");
        account = fresh;
    }
    Finish(std::move(done), CloudResult<Account>{RequestStatus::Completed, {}, *account});
}

void LocalCloudBackend::DoSetProfileDisplayName(const Account& a, std::string name, Completion<Nothing> done) {
    if (!account || account->userId != a.userId) return Fail(std::move(done), "that account is not signed in");
    // Edits a copy and adopts it only after the save, so memory does not run ahead of the file.
    Account changed = *account;
    changed.displayName = std::move(name);
    if (!SaveAccount(changed)) return Fail(std::move(done), "cannot store the account");
    account = std::move(changed);
    Succeed(std::move(done));
}

void LocalCloudBackend::DoDeleteAccount(Completion<Nothing> done) {
    std::string error;
    if (!EraseAccountData(account->userId, error)) {
        rt::Log::Error("Local database: the account's data could not be removed: " + error);
        return Fail(std::move(done), error);
    }
    if (!folder.Remove(accountFileName) && folder.Exists(accountFileName))
        return Fail(std::move(done), "cannot remove the account file");
    rt::Log::Info("Local account deleted at the player's request");
    account.reset();
    Succeed(std::move(done));
}

// --- database ---

bool LocalCloudBackend::EraseAccountData(const std::string& uid, std::string& error) {
    if (!EnsureDatabase(error)) return false;
    // The player's node and every entry keyed by the id on a board, kept directly
    // ("/leaderBoardEasyNew/UID/...") or per day ("/leaderBoardDaily/DAY/UID/...").
    std::vector<std::string> locations = {"/users/" + uid};
    {
        Statement s(db,
                    "SELECT path FROM nodes WHERE path > '/leaderBoard' AND path < '/leaderBoare' AND "
                    "instr(path, ?1) > 0");
        s.Bind(1, "/" + uid);
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) {
            const std::string path = s.Column(0);
            std::vector<std::string> segments;
            for (size_t pos = 1; pos <= path.size();) {
                const size_t slash = std::min(path.find('/', pos), path.size());
                segments.push_back(path.substr(pos, slash - pos));
                pos = slash + 1;
            }
            for (size_t depth : {size_t{1}, size_t{2}}) {
                if (segments.size() <= depth || segments[depth] != uid) continue;
                std::string location;
                for (size_t i = 0; i <= depth; ++i) location += "/" + segments[i];
                if (locations.back() != location) locations.push_back(location);
                break;
            }
        }
        if (rc != SQLITE_DONE) {
            error = s.Error();
            return false;
        }
    }
    if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
    for (const std::string& location : locations) {
        Statement del(db, (std::string("DELETE FROM nodes WHERE ") + kSubtreeWhere).c_str());
        BindSubtree(del, location);
        if (del.Step() != SQLITE_DONE) {
            error = del.Error();
            std::string ignored;
            Exec(db, "ROLLBACK", ignored);
            return false;
        }
    }
    return Exec(db, "COMMIT", error);
}

void LocalCloudBackend::CloseDatabase() {
    if (db) sqlite3_close(db);
    db = nullptr;
}

// Sorts failures by what the caller may do: Damaged lets it set the file aside and start afresh,
// Unavailable makes it keep the file and try again later.
LocalCloudBackend::OpenOutcome LocalCloudBackend::TryOpen(std::string& error) {
    CloseDatabase();
    const std::string path = folder.FullPath(databaseFileName);
    // A link, pipe or device is no database (and a pipe would block SQLite's first read).
    if (struct stat st{}; ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        return OpenOutcome::Damaged;
    }
    // Only SQLite's own verdict makes a database damaged; a busy or locked one is someone
    // else's moment, and a refused open is no reason to throw rows away.
    auto failed = [&](std::string why) {
        error = std::move(why);
        // The mask reduces an extended code to its primary one, for example 267 to 11,
        // SQLITE_CORRUPT. Without a handle there is no code to ask for, and the file is not
        // blamed.
        const int code = db ? (sqlite3_errcode(db) & 0xff) : SQLITE_NOMEM;
        return code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    };
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return failed(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_busy_timeout(db, busyTimeoutMs);
    {
        // SQLite opens files lazily, so a file that is no database shows up at this first real
        // read. The inner scope finalizes the statement before the table is created.
        Statement check(db, "PRAGMA quick_check");
        if (!check.Ok() || check.Step() != SQLITE_ROW) return failed(check.Error());
        if (std::string r = check.Column(0); r != "ok") {
            error = "integrity check: " + r.substr(0, 200);
            return OpenOutcome::Damaged;
        }
    }
    if (!Exec(db, "CREATE TABLE IF NOT EXISTS nodes(path TEXT PRIMARY KEY, json TEXT NOT NULL) WITHOUT ROWID", error))
        return failed(error);
    // CREATE TABLE IF NOT EXISTS accepts an existing table of whatever layout, so this names both
    // columns to test them. A missing column is a plain SQL error, which counts as Unavailable and
    // keeps the file. An empty table gives SQLITE_DONE and passes.
    Statement probe(db, "SELECT path, json FROM nodes LIMIT 1");
    if (!probe.Ok()) return failed("unexpected table layout: " + probe.Error());
    if (const int rc = probe.Step(); rc != SQLITE_ROW && rc != SQLITE_DONE)
        return failed("unexpected table layout: " + probe.Error());
    return OpenOutcome::Open;
}

bool LocalCloudBackend::OpenDatabase() {
    // Taken before the try, so time spent blocked counts toward the interval: with a timeout of
    // 1000 ms, a try that blocks until 1000 is followed by the next at 2000 at the earliest.
    lastOpenAttempt = std::chrono::steady_clock::now();
    std::string error;
    OpenOutcome outcome = TryOpen(error);
    if (outcome == OpenOutcome::Damaged) {
        // The handle has to let go of the file before it is set aside and a new one is created at
        // the same path.
        CloseDatabase();
        // A journal or log left beside the damaged file belongs to it, not to the fresh database.
        folder.SetAside(databaseFileName, error, {"-journal", "-wal", "-shm"}, kKeptDatabaseBytes);
        rt::Log::Error(std::string("Local database ") + databaseFileName + " is damaged (" + error +
                       "); starting a fresh one");
        error.clear();
        outcome = TryOpen(error);
    }
    if (outcome == OpenOutcome::Open) return true;
    // SQLite can leave a handle behind even when opening fails. Closing also sets db to null,
    // which is how EnsureDatabase knows to try again.
    CloseDatabase();
    rt::Log::Error("Local database cannot be opened now (" + error + "); it is kept and tried again later");
    return false;
}

bool LocalCloudBackend::EnsureDatabase(std::string& error) {
    if (db) return true;
    // A busy database is tried again, but not at every request: each try may wait the busy
    // timeout, so at most every second timeout is spent waiting.
    const auto interval = std::chrono::milliseconds(2 * busyTimeoutMs);
    if (std::chrono::steady_clock::now() - lastOpenAttempt >= interval && OpenDatabase()) return true;
    error = "the local database is not open";
    return false;
}

void LocalCloudBackend::DoCheckReady(Completion<Nothing> done) {
    if (std::string error; !EnsureDatabase(error)) return Fail(std::move(done), "the local database cannot be opened");
    Succeed(std::move(done));
}

bool LocalCloudBackend::ReadTree(const DatabaseReference& ref, json& out, std::string& error) {
    // Stays null on failure and when no row matches; the return value tells the two apart.
    out = nullptr;
    if (!EnsureDatabase(error)) return false;
    const std::string base = ref.PathText();
    Statement s(db, (std::string("SELECT path, json FROM nodes WHERE ") + kSubtreeWhere + " ORDER BY path").c_str());
    BindSubtree(s, base);
    json tree;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        const std::string path = s.Column(0);
        json leaf = json::parse(s.Column(1), nullptr, false);
        // Rows hold plain values only, since objects are spread over paths. A bad row costs its
        // own value and not the rest of the read.
        if (leaf.is_discarded() || leaf.is_object() || leaf.is_array() || leaf.is_null()) {
            rt::Log::Error("Local database: skipped a damaged value at " + path);
            continue;
        }
        if (path == base) {
            if (!tree.is_object()) tree = std::move(leaf);
            continue;
        }
        // Walk the segments below base; a child always wins over a stale value on its parent.
        json* node = &tree;
        // Skips base and the slash after it: for base "/a" and path "/a/b/c" it starts at 3, the
        // "b". For the root it is 1, just past the leading slash.
        size_t pos = base.size() + 1;
        while (true) {
            const size_t slash = path.find('/', pos);
            const std::string seg = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
            if (!node->is_object()) *node = json::object();
            node = &(*node)[seg];
            if (slash == std::string::npos) break;
            pos = slash + 1;
        }
        if (!node->is_object()) *node = std::move(leaf);
    }
    // The loop also ends on an error; a tree read halfway must not pass for a complete one.
    if (rc != SQLITE_DONE) {
        error = s.Error();
        return false;
    }
    out = std::move(tree);
    return true;
}

bool LocalCloudBackend::WriteTree(const DatabaseReference& ref, const json& value, std::string& error) {
    if (!EnsureDatabase(error)) return false;
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not between the delete and the inserts. If it fails there is nothing to roll back.
    if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
    auto fail = [&](std::string why) {
        error = std::move(why);
        // The rollback gets a string of its own, so that its error cannot replace the reason being
        // reported.
        std::string ignored;
        Exec(db, "ROLLBACK", ignored);
        return false;
    };
    const std::string base = ref.PathText();
    {
        // The old subtree goes first, so its rows cannot clash with the new ones on the primary
        // key. Writing null stops at the delete and thereby removes the node.
        Statement del(db, (std::string("DELETE FROM nodes WHERE ") + kSubtreeWhere).c_str());
        BindSubtree(del, base);
        if (del.Step() != SQLITE_DONE) return fail(del.Error());
    }
    // A plain value on an ancestor gives way to the new child.
    std::string ancestor;
    // For "/a/b/c" this clears the rows "/a" and "/a/b"; the last segment was covered above.
    // Writing the test as i + 1 < size keeps the root, with size 0, out of the loop, where size -
    // 1 would wrap around.
    for (size_t i = 0; i + 1 < ref.Segments().size(); ++i) {
        ancestor += "/" + ref.Segments()[i];
        Statement del(db, "DELETE FROM nodes WHERE path = ?1");
        del.Bind(1, ancestor);
        if (del.Step() != SQLITE_DONE) return fail(del.Error());
    }
    std::vector<std::pair<std::string, std::string>> rows;
    Flatten(base, value, rows);
    for (const auto& [path, leaf] : rows) {
        Statement ins(db, "INSERT INTO nodes(path, json) VALUES(?1, ?2)");
        ins.Bind(1, path);
        ins.Bind(2, leaf);
        if (ins.Step() != SQLITE_DONE) return fail(ins.Error());
    }
    if (!Exec(db, "COMMIT", error)) return fail(error);
    return true;
}

void LocalCloudBackend::DoGetValue(const DatabaseReference& ref, Completion<DataSnapshot> done) {
    json tree;
    std::string error;
    if (!ReadTree(ref, tree, error)) {
        rt::Log::Error("Local database read of " + ref.PathText() + " failed: " + error);
        return Fail(std::move(done), error);
    }
    // An absent node is a completed read with a null value, not a failure.
    Finish(std::move(done),
           CloudResult<DataSnapshot>{RequestStatus::Completed, {}, DataSnapshot::Of(ref.Key(), std::move(tree))});
}

void LocalCloudBackend::DoGetValue(const Query& query, Completion<DataSnapshot> done) {
    json tree;
    std::string error;
    if (!ReadTree(query.ref, tree, error)) {
        rt::Log::Error("Local database query of " + query.ref.PathText() + " failed: " + error);
        return Fail(std::move(done), error);
    }
    Finish(std::move(done), CloudResult<DataSnapshot>{RequestStatus::Completed, {}, OrderedChildren(tree, query)});
}

void LocalCloudBackend::DoGetRank(const Query& query, std::int64_t score, const std::string& key,
                                  Completion<BoardRank> done) {
    if (!standsForAService) return CloudBackend::DoGetRank(query, score, key, std::move(done));
    json tree;
    std::string error;
    if (!ReadTree(query.ref, tree, error)) {
        rt::Log::Error("Local database rank on " + query.ref.PathText() + " failed: " + error);
        return Fail(std::move(done), error);
    }
    Finish(std::move(done),
           CloudResult<BoardRank>{RequestStatus::Completed, {}, RankAmong(tree, query.orderByChild, json(score), key)});
}

void LocalCloudBackend::DoSetJson(const DatabaseReference& ref, json value, Completion<Nothing> done) {
    std::string error;
    if (!WriteTree(ref, value, error)) {
        rt::Log::Error("Local database write of " + ref.PathText() + " failed: " + error);
        return Fail(std::move(done), error);
    }
    Succeed(std::move(done));
}

// --- analytics ---

void LocalCloudBackend::DoLogEvent(const std::string& name) {
    std::string clean = name;
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // one event, one line
    folder.Append(analyticsFileName, timestamp::UtcStampNow() + ' ' + clean + '\n', kAnalyticsRotateAt);
}

}  // namespace veltrane::cloud
