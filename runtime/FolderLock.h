#pragma once
// One process per data folder: an exclusive lock on "<folder>/.lock", held for the life of
// the object. A second game, simulator or tool on the same folder is refused instead of
// tearing the files of the first.
#include <optional>
#include <string>

namespace rt {

class FolderLock {
public:
    /// The lock of `folder`, or nothing with `error` saying why: another process holds it
    /// (then `heldElsewhere` is set), something other than a plain file stands at the lock's
    /// path (a link, pipe, folder: then `planted` is set), or the lock file cannot be made.
    static std::optional<FolderLock> Acquire(const std::string& folder, std::string& error,
                                             bool* heldElsewhere = nullptr, bool* planted = nullptr);

    FolderLock(FolderLock&& other) noexcept : fd(other.fd) { other.fd = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    static constexpr const char* kFileName = "/.lock";

private:
    explicit FolderLock(int descriptor) : fd(descriptor) {}
    int fd = -1;
};

}  // namespace rt
