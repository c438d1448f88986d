#pragma once
// The app's private data folder: whole-file read, atomic write and existence test.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class DataFolder {
public:
    /// The folder given by --data-dir, else $XDG_DATA_HOME/veltrane, else ~/.local/share/veltrane.
    static std::string DefaultPath();

    explicit DataFolder(std::string path);
    /// No folder: what a world has until a backend gives it one. Nothing exists, every read
    /// and write fails with a log line, and FullPath is empty, so nothing lands anywhere.
    DataFolder() = default;
    bool IsSet() const { return !root.empty(); }
    const std::string& Path() const { return root; }

    /// Files are named like "/localUser.user": the name is appended to the folder path.
    std::string FullPath(std::string_view name) const;

    bool Exists(std::string_view name) const;
    std::optional<std::string> Read(std::string_view name) const;
    /// Writes a temporary file beside the target, flushes it and renames it over the target,
    /// so an interrupted write leaves the previous file whole. False (and a log line) on failure.
    bool Write(std::string_view name, std::string_view bytes) const;
    bool Remove(std::string_view name) const;
    bool Rename(std::string_view from, std::string_view to) const;

    /// Test hook: runs after the temporary file is complete and before the rename;
    /// returning false abandons the write there, as if the app had stopped.
    using BeforeRename = std::function<bool(const std::string& tempPath)>;
    static void SetBeforeRenameHook(BeforeRename hook);

    /// Atomic write of an absolute path (used by the preference store too).
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes);
    static std::optional<std::string> ReadFile(const std::string& path);

private:
    std::string root;
};

}  // namespace rt
