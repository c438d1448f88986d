#pragma once
// File primitives that hold against a hostile folder: reads take regular files only and
// stop at a size cap, writes never follow a link and replace their target atomically.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rt::safefile {

enum class ReadStatus {
    Ok,
    Missing,     ///< nothing at that path
    NotRegular,  ///< a link, folder, pipe or device
    TooLarge,    ///< larger than the reader's cap
    Denied,      ///< this user may not read it: a permission problem, not damage
    Failed,      ///< the system refused to open or read it
};

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    std::string error;  ///< why, when status is not Ok
    explicit operator bool() const { return status == ReadStatus::Ok; }
};

/// Reads a whole regular file of at most maxBytes. Opens with O_NOFOLLOW|O_NONBLOCK (a pipe or
/// device never blocks the reader) and checks the type with fstat before reading a byte.
ReadResult ReadRegular(const std::string& path, size_t maxBytes, bool followLinks = false);

/// A regular file is there that this user may not read (mode 000, another user's file). Such a
/// file is neither set aside nor written over: it is not damaged, only not ours to read.
bool DeniedToUs(const std::string& path);

/// Whether errno says the disk or the user's quota is full.
bool NoSpaceLeft(int error);

/// Runs after a temporary file is complete and before the rename; returning false abandons
/// the write there, as if the app had stopped (a test hook).
using BeforeRename = std::function<bool(const std::string& tempPath)>;
void SetBeforeRenameHook(BeforeRename hook);

/// Writes a fresh temporary beside the target (O_CREAT|O_EXCL|O_NOFOLLOW, a unique name),
/// fsyncs it, renames it over the target and fsyncs the folder. A link at the target is
/// replaced, never followed; a file there that this user may not read is not replaced. False,
/// with `error` set, on failure (and `noSpace` when the disk or quota is full); the target is
/// then untouched.
bool WriteAtomic(const std::string& path, std::string_view bytes, mode_t mode, std::string& error,
                 bool* noSpace = nullptr);

/// Marks the temporaries WriteAtomic creates, so that those of a stopped run can be found.
inline constexpr std::string_view kTempMarker = ".tmp-";

/// Opens a regular file for appending (created with `mode` when absent) without following a
/// link or blocking on a pipe. Returns the descriptor, or -1 with `error` set.
int OpenForAppend(const std::string& path, mode_t mode, std::string& error);

/// Writes all of bytes to a descriptor (retrying short writes). False on failure.
bool WriteAll(int fd, std::string_view bytes);

/// Flushes a folder's entries (after a rename) to the disk.
void SyncFolder(const std::string& folder);

}  // namespace rt::safefile
