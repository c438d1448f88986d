#include "runtime/sdl/DesktopShareSheet.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/SafeFile.h"

// Handed to the spawned tool, which needs the display variables to find the desktop session.
extern char** environ;

namespace rt::sdl {
namespace {

// An unset variable and an empty one look the same to callers; a null pointer would not do for
// std::string.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    // The error_code overload keeps an unreadable path from throwing; it counts as no folder.
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

/// The full path of a program on the PATH, or empty.
std::string FindProgram(const std::string& name) {
    std::stringstream path(Env("PATH"));
    std::string dir;
    while (std::getline(path, dir, ':')) {
        // An empty PATH entry traditionally means the working directory; it is skipped here.
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

/// "veltrane-20261223-221502.png": a new name for every share, sortable by time.
std::string PictureName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    // The name has no extension, so the caller can put a counter before ".png". It is exact to the
    // second, so two quick shares can get the same one.
    std::strftime(buf, sizeof buf, "veltrane-%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(std::string fallbackFolder) : fallback(std::move(fallbackFolder)) {}

// Reads line by line, and the first line that sets the key decides, even if its value is unusable.
// With home /home/u, the value "$HOME/Pictures" in quotes gives /home/u/Pictures. A line commented
// out with # does not match, as the key must come first after blanks.
std::string DesktopShareSheet::PicturesFromUserDirs(const std::string& text, const std::string& home) {
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        const size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string value = line.substr(at + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        // The quotes go before the $HOME test, which looks at the very start of the value.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // The folders file names absolute paths or paths under $HOME only.
        return !value.empty() && value.front() == '/' ? value : std::string();
    }
    return {};
}

std::string DesktopShareSheet::PicturesFolder() {
    std::string folder = Env("XDG_PICTURES_DIR");
    // A variable that names a folder that does not exist falls through to the settings file.
    if (IsFolder(folder)) return folder;
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (config.empty()) return {};
    // The desktop's own settings file, which may well be a link into a dotfiles folder.
    const auto text = safefile::ReadRegular(config + "/user-dirs.dirs", 64u << 10, true);
    if (!text) return {};
    folder = PicturesFromUserDirs(text.bytes, home);
    // A pictures folder equal to the home folder means "not set up".
    return IsFolder(folder) && folder != home ? folder : std::string();
}

std::string DesktopShareSheet::ClipboardText(const std::string& text, const std::string& subject) {
    if (subject.empty() || text.find(subject) != std::string::npos) return text;
    if (text.empty()) return subject;
    return subject + "\n" + text;
}

ShareOutcome DesktopShareSheet::DoShareText(const std::string& text, const std::string& subject) {
    if (SDL_SetClipboardText(ClipboardText(text, subject).c_str()) != 0) {
        Log::Error(std::string("could not copy to the clipboard: ") + SDL_GetError());
        return {};
    }
    Log::Info("shared text copied to the clipboard");
    return {ShareOutcome::Kind::Copied, {}};
}

ShareOutcome DesktopShareSheet::DoShareImage(const std::string& path, const std::string& message,
                                             const std::string& subject) {
    (void)message;
    (void)subject;
    std::string folder = PicturesFolder();
    if (folder.empty()) folder = fallback;
    if (!IsFolder(folder)) {
        Log::Error("no folder to save the shared picture in");
        return {};
    }
    std::error_code ec;
    std::string target = folder + "/" + PictureName() + ".png";
    // Tries the suffixes -2 to -99 while the name is taken. PictureName is asked again each time,
    // so the time in the name may move on meanwhile.
    for (int i = 2; std::filesystem::exists(target, ec) && i < 100; ++i)
        target = folder + "/" + PictureName() + "-" + std::to_string(i) + ".png";
    // With copy_options::none an existing target is an error, so a name still taken after the loop
    // does not overwrite an older picture.
    std::filesystem::copy_file(path, target, std::filesystem::copy_options::none, ec);
    if (ec) {
        Log::Error("could not save the shared picture " + path + " as " + target + ": " + ec.message());
        return {};
    }
    Log::Info("shared picture saved as " + target);
    // The saved copy is passed on, not the source, since the tool reads it after this call and the
    // source belongs to the caller.
    CopyImageToClipboard(target);
    return {ShareOutcome::Kind::Saved, target};
}

void DesktopShareSheet::CopyImageToClipboard(const std::string& path) const {
    std::vector<std::string> args;
    bool fromStandardInput = false;
    if (!Env("WAYLAND_DISPLAY").empty()) {
        if (std::string tool = FindProgram("wl-copy"); !tool.empty()) {
            args = {tool, "--type", "image/png"};
            fromStandardInput = true;
        }
    }
    // Also reached in a Wayland session without wl-copy, where xclip can serve if an X display is
    // present.
    if (args.empty() && !Env("DISPLAY").empty()) {
        if (std::string tool = FindProgram("xclip"); !tool.empty())
            args = {tool, "-selection", "clipboard", "-t", "image/png", "-i", path};
    }
    if (args.empty()) return;

    // wl-copy reads the picture from its standard input; xclip reads the file named.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (fromStandardInput) posix_spawn_file_actions_addopen(&files, 0, path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change until the spawn is done. No
    // shell is involved, and spaces in the path need no quoting.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search the PATH, hence the full path from FindProgram. It returns the
    // error number itself, with 0 for success.
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        Log::Error("could not start " + args[0] + " to put the picture on the clipboard");
        return;
    }
    // Both tools stay behind to serve the clipboard in a child of their own; reap the first.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace rt::sdl
