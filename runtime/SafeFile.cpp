#include "runtime/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace rt::safefile {
namespace {

BeforeRename beforeRenameHook;

std::string Errno() { return std::strerror(errno); }

// The folder whose entry a rename changes: "a/b.json" gives "a", "b.json" gives "." and "/b.json"
// gives "/", since cutting at the leading slash would leave an empty path.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name no other writer (another thread, another process on the folder) picks at once;
// O_EXCL settles the rare clash.
std::string TempName(const std::string& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[64];
    // The suffix joins process id, running counter and the low 40 bits of the clock, all in hex.
    // At most 16 + 8 + 10 digits and two dashes, it fits the buffer.
    std::snprintf(suffix, sizeof suffix, "%lx-%x-%llx", static_cast<unsigned long>(::getpid()),
                  counter.fetch_add(1) + attempt, now & 0xffffffffffULL);
    return path + std::string(kTempMarker) + suffix;
}

}  // namespace

ReadResult ReadRegular(const std::string& path, size_t maxBytes, bool followLinks) {
    ReadResult r;
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ENOENT)
            r.status = ReadStatus::Missing;
        else if (errno == ELOOP)
            r.status = ReadStatus::NotRegular;
        else if (errno == EACCES || errno == EPERM)
            r.status = ReadStatus::Denied;
        r.error = errno == ELOOP ? "it is a link" : Errno();
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = Errno();
    } else if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NotRegular;
        r.error = "it is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        r.status = ReadStatus::TooLarge;
        r.error =
            "it holds " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
    } else {
        // The file may grow while it is read: read at most one byte past the cap to notice.
        r.bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        bool ok = true;
        while (true) {
            if (got == r.bytes.size()) {
                if (r.bytes.size() > maxBytes) break;
                r.bytes.resize(std::min(maxBytes + 1, r.bytes.size() + 4096));
            }
            const ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        if (!ok) {
            r.error = Errno();
        } else if (got > maxBytes) {
            r.status = ReadStatus::TooLarge;
            r.error = "it grew past the " + std::to_string(maxBytes) + " bytes allowed";
        } else {
            r.bytes.resize(got);
            r.status = ReadStatus::Ok;
        }
    }
    ::close(fd);
    if (!r) r.bytes.clear();
    return r;
}

bool DeniedToUs(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
}

bool NoSpaceLeft(int error) { return error == ENOSPC || error == EDQUOT; }

void SetBeforeRenameHook(BeforeRename hook) { beforeRenameHook = std::move(hook); }

// Advances by what each write accepted, since the system may take fewer bytes than offered. Empty
// input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Best effort: a folder that cannot be opened or synced is not reported, so callers cannot learn
// of it.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAtomic(const std::string& path, std::string_view bytes, mode_t mode, std::string& error, bool* noSpace) {
    if (noSpace) *noSpace = false;
    if (DeniedToUs(path)) {
        error = "this user may not read the file there, so it is not replaced";
        return false;
    }
    auto failed = [&] {
        error = Errno();
        if (noSpace) *noSpace = NoSpaceLeft(errno);
    };
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = TempName(path, attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        failed();
        return false;
    }
    // The mode is the file's whatever the umask says (the account file must stay private).
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) failed();
    if (::close(fd) != 0 && ok) {
        ok = false;
        failed();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (beforeRenameHook && !beforeRenameHook(temp)) {
        error = "stopped before the rename";
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        failed();
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

// The caller owns the returned descriptor and must close it. Unlike in WriteAtomic, `mode` is
// subject to the umask and applies only when the file is created; an existing file keeps its own.
int OpenForAppend(const std::string& path, mode_t mode, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        error = errno == ELOOP ? "it is a link" : Errno();
        return -1;
    }
    struct stat st {};
    // Catches what open let through, such as a pipe that already has a reader.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace rt::safefile
