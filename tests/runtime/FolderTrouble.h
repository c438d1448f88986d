#pragma once
// Test support for troubles of the data folder that a test cannot fake in its own process: a
// full disk (a small private tmpfs, filled) and a user who may not read a file. Each body runs
// in a child process and answers with its exit code: 0 when all held, else the number of the
// first check that failed. kCannotArrange: the machine does not allow the setting (no mount,
// no other user), and the test is skipped.
#include <sched.h>
#include <unistd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace foldertrouble {

inline constexpr int kCannotArrange = 77;

inline int RunInChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return kCannotArrange;
    if (pid == 0) ::_exit(body());
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 255;
    return WEXITSTATUS(status);
}

/// Runs body(folder) with `folder` on a private 256 KiB tmpfs that is already full: the next
/// write of any size fails with ENOSPC. `before` runs first, while there is still room.
inline int InFullFolder(const std::function<void(const std::string&)>& before,
                        const std::function<int(const std::string&)>& body) {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-full-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return kCannotArrange;
    const std::string folder = pattern;
    const int code = RunInChild([&] {
        // The mount lives in this child's own namespace and goes with it.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
            return kCannotArrange;
        if (before) before(folder);
        if (std::FILE* f = std::fopen((folder + "/filler").c_str(), "wb")) {
            static char block[4096];
            while (std::fwrite(block, 1, sizeof block, f) == sizeof block && std::fflush(f) == 0) {
            }
            std::fclose(f);
        }
        return body(folder);
    });
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}

/// Runs body as a user other than the file's owner: as root, in a child that becomes "nobody";
/// otherwise in a child as the user running the test (for whom mode 000 already denies).
inline int AsAnotherUser(const std::string& folder, const std::function<int()>& body) {
    if (::geteuid() == 0) ::chmod(folder.c_str(), 0777);
    return RunInChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kCannotArrange;
        return body();
    });
}

}  // namespace foldertrouble
