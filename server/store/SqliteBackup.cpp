// The whole SQLite database copied page by page through SQLite's backup interface: one read
// transaction gives a consistent copy, and in write-ahead-log mode it never holds writers up.
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "server/store/SqliteStore.h"

namespace vs {

namespace {

class Handle {
public:
    Handle(const std::string& file, int flags) {
        if (sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            std::string why = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw StoreError("cannot open " + file + ": " + why);
        }
        sqlite3_busy_timeout(db, 10000);
    }
    ~Handle() { sqlite3_close(db); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : sqlite3_errmsg(db);
            sqlite3_free(message);
            throw StoreError("sqlite: " + text);
        }
    }
    /// The first column of the first row, empty when there is none.
    std::string Value(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
        std::string out;
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
        return out;
    }

    sqlite3* db = nullptr;
};

/// Copies every page of from into to in one step, waiting while another connection holds a lock.
void CopyDatabase(Handle& from, Handle& to) {
    sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!backup) throw StoreError(std::string("sqlite backup: ") + sqlite3_errmsg(to.db));
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) throw StoreError(std::string("sqlite backup: ") + sqlite3_errstr(rc));
}

bool SyncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

void SqliteStore::BackupTo(const std::string& target) {
    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    // Written under a temporary name (mkstemp makes it 0600) and renamed into place whole, so an
    // interrupted backup never leaves a torn file where the last good one was.
    std::string temp = (folder / (std::filesystem::path(target).filename().string() + ".partial-XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) throw StoreError("cannot create a backup beside " + target + ": " + std::strerror(errno));
    ::close(fd);
    try {
        {
            Handle from(file, SQLITE_OPEN_READWRITE);
            Handle to(temp, SQLITE_OPEN_READWRITE);
            CopyDatabase(from, to);
            // One self-contained file: no write-ahead log beside it to carry along.
            to.Exec("PRAGMA journal_mode=DELETE");
        }
        if (!SyncPath(temp, O_RDONLY) || std::rename(temp.c_str(), target.c_str()) != 0)
            throw StoreError("cannot write " + target + ": " + std::strerror(errno));
        SyncPath(folder.empty() ? "." : folder.string(), O_RDONLY | O_DIRECTORY);
    } catch (...) {
        std::remove(temp.c_str());
        std::remove((temp + "-journal").c_str());
        throw;
    }
}

void SqliteStore::RestoreFrom(const std::string& source) {
    Handle from(source, SQLITE_OPEN_READONLY);
    // Not a database at all, a damaged one, or one of something else: refused before any change.
    std::string check;
    try {
        check = from.Value("PRAGMA quick_check");
    } catch (const StoreError& e) {
        throw StoreError(source + " is not a readable backup (" + e.what() + ")");
    }
    if (check != "ok") throw StoreError(source + " is damaged: " + check);
    if (from.Value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                   "('nodes', 'accounts', 'refresh_tokens', 'analytics_events')") != "4")
        throw StoreError(source + " is not a backup of this server's database");
    std::lock_guard lock(WriteMutex());  // this process's writers wait; other processes meet SQLite's lock
    Handle to(file, SQLITE_OPEN_READWRITE);
    // A database in write-ahead-log mode keeps its page size; SQLite would only say "read-only".
    std::string fromPages = from.Value("PRAGMA page_size"), toPages = to.Value("PRAGMA page_size");
    if (fromPages != toPages)
        throw StoreError(source + " has pages of " + fromPages + " bytes, this database " + toPages +
                         ": it cannot replace it");
    CopyDatabase(from, to);
}

}  // namespace vs
