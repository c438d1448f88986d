#pragma once
// The app's private data folder: bounded whole-file reads, atomic writes that never follow a
// link, appends, and the one way a damaged file is set aside.
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/SafeFile.h"

namespace rt {

class WriteBehind;

class DataFolder {
public:
    /// The folder given by --data-dir, else $XDG_DATA_HOME/veltrane, else ~/.local/share/veltrane.
    static std::string DefaultPath();

    /// What a reader takes when it names no cap of its own.
    static constexpr size_t kDefaultReadCap = 4u << 20;
    /// How many damaged copies of one file are kept, and how much of each.
    static constexpr size_t kDamagedCopies = 5;
    static constexpr size_t kDamagedCopyBytes = 4u << 20;

    explicit DataFolder(std::string path);
    /// No folder: what a world has until a backend gives it one. Nothing exists, every read
    /// and write fails with a log line, and FullPath is empty, so nothing lands anywhere.
    DataFolder() = default;
    bool IsSet() const { return !root.empty(); }
    const std::string& Path() const { return root; }

    /// Files are named like "/localUser.user": the name is appended to the folder path.
    std::string FullPath(std::string_view name) const;

    bool Exists(std::string_view name) const;
    /// The file's bytes when it is a regular file of at most maxBytes; nothing otherwise.
    std::optional<std::string> Read(std::string_view name, size_t maxBytes = kDefaultReadCap) const;
    /// As Read, telling a missing file from one that is there but cannot be used (and why).
    safefile::ReadResult ReadChecked(std::string_view name, size_t maxBytes) const;
    /// Writes a temporary file beside the target, flushes it and renames it over the target,
    /// so an interrupted write leaves the previous file whole. A folder in the target's place
    /// is set aside first; a file there that this user may not read is left alone and the
    /// write refused. False (and a log line) on failure.
    bool Write(std::string_view name, std::string_view bytes, mode_t mode = 0644) const;
    /// Appends to a regular file (never through a link); when it would pass rotateAt bytes,
    /// the file first moves to "<name>.1", replacing the previous one. 0: no rotation.
    bool Append(std::string_view name, std::string_view bytes, size_t rotateAt = 0, mode_t mode = 0644) const;
    bool Remove(std::string_view name) const;

    /// From now on the saves below are written by a thread of their own (see WriteBehind);
    /// without it they are written at once. Copies of this folder share that thread.
    void WriteBehindOn();
    /// A save that may land a moment later: replaces the file as Write does. `failure` is the
    /// log line of a failed write. Every other call on the folder first waits for these.
    /// False when a write made at once failed; true once written or queued.
    bool WriteSoon(std::string_view name, std::string bytes, std::string failure) const;
    /// The same for an append (flushed to the disk, never rotated).
    bool AppendSoon(std::string_view name, std::string bytes, std::string failure) const;
    /// Returns once every save queued so far is on disk.
    void Settle() const;
    bool Rename(std::string_view from, std::string_view to) const;

    /// Moves a file that cannot be used out of the way under its own time-stamped name
    /// ("<name>.damaged-20261223T215324.123Z"), with its companions (such as "-journal") under
    /// the same stamp, logs why, and keeps at most kDamagedCopies copies of that file, each cut
    /// to keepBytes. Returns the copy's name, or nothing when there was nothing to move.
    std::optional<std::string> SetAside(std::string_view name, std::string_view why,
                                        const std::vector<std::string>& companions = {},
                                        size_t keepBytes = kDamagedCopyBytes) const;
    /// The same for a file given by its absolute path (the preference store's).
    static std::optional<std::string> SetAsidePath(const std::string& path, std::string_view why,
                                                   const std::vector<std::string>& companions = {},
                                                   size_t keepBytes = kDamagedCopyBytes);
    /// Copies a file under a damaged-copy name without moving it (the file is still in use
    /// but about to be rewritten with less than it holds).
    std::optional<std::string> KeepCopy(std::string_view name, std::string_view why,
                                        size_t keepBytes = kDamagedCopyBytes) const;
    static std::optional<std::string> KeepCopyPath(const std::string& path, std::string_view why,
                                                   size_t keepBytes = kDamagedCopyBytes);

    /// The names ("/<name>.damaged-<stamp>") of the kept copies of a file, oldest first.
    std::vector<std::string> DamagedCopies(std::string_view name) const;

    /// True once, after a write or an append of this folder (or of a copy of it) failed for
    /// want of room on the disk: the player is told that the game cannot save, once a run.
    bool TakeNoSpaceNotice() const;

    /// Removes the temporaries of writes that a stopped run left behind. Only safe while
    /// this process holds the folder's lock.
    size_t RemoveStaleTemporaries() const;
    /// Removes the files whose names start with prefix and end with suffix, except `keep`.
    size_t RemoveMatching(std::string_view prefix, std::string_view suffix, std::string_view keep) const;

    /// Test hook: see safefile::SetBeforeRenameHook.
    using BeforeRename = safefile::BeforeRename;
    static void SetBeforeRenameHook(BeforeRename hook);

    /// Atomic write of an absolute path (used by the preference store too).
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes, mode_t mode = 0644);
    static std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = kDefaultReadCap);

private:
    struct Trouble {
        std::atomic<bool> noSpace{false};
        std::atomic<bool> told{false};
    };
    void NoteFailure(bool noSpace) const;

    std::string root;
    /// Shared by the copies of the folder (the backends keep their own).
    std::shared_ptr<Trouble> trouble = std::make_shared<Trouble>();
    std::shared_ptr<WriteBehind> behind;
};

}  // namespace rt
