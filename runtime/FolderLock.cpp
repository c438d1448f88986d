#include "runtime/FolderLock.h"

#include <fcntl.h>
#include <unistd.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace rt {

std::optional<FolderLock> FolderLock::Acquire(const std::string& folder, std::string& error, bool* heldElsewhere,
                                              bool* planted) {
    if (heldElsewhere) *heldElsewhere = false;
    if (planted) *planted = false;
    const std::string path = folder + kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A link, a folder or a socket there was put in the lock's way.
        if (planted) *planted = errno == ELOOP || errno == EISDIR || errno == ENXIO;
        error = "cannot open the lock file: " + std::string(errno == ELOOP ? "it is a link" : std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (planted) *planted = true;
        error = "the lock file is not a regular file";
        return std::nullopt;
    }
    // flock belongs to the open file: a second open, in this process or another, is refused.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (heldElsewhere) *heldElsewhere = errno == EWOULDBLOCK;
        error = errno == EWOULDBLOCK ? "another copy of the game is using this data folder"
                                     : "cannot lock the data folder: " + std::string(std::strerror(errno));
        ::close(fd);
        return std::nullopt;
    }
    return FolderLock(fd);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // Assigning over a held lock gives that one up first.
        if (fd >= 0) ::close(fd);
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace rt
