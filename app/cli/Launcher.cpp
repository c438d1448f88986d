// veltrane: answers --help and --version itself and starts the game program for everything
// else, in the same process (exec). The game links the desktop's graphics, sound, text and
// network libraries, over a hundred of them; a question about the command line should not wait
// for them to load.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli/CommandLine.h"

namespace {

/// Where the game program may be: beside the installed launcher's libraries, or, for a launcher
/// run from inside its build, the build's own program (an installed launcher never starts one
/// from wherever it was once built).
std::vector<std::filesystem::path> GameCandidates() {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return out;
    out.push_back((exe.parent_path() / VELTRANE_GAME_FROM_BIN / "veltrane").lexically_normal());
    if (exe.string().starts_with(VELTRANE_BUILD_DIR "/")) out.emplace_back(VELTRANE_GAME_BUILD);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veltrane;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "veltrane: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    // A --cloud address is checked by the game itself; with one given, it answers all.
    if (parsed.options.help && parsed.options.cloud.empty()) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version && parsed.options.cloud.empty()) {
        std::printf("veltrane %s\n", VELTRANE_VERSION_TEXT);
        return 0;
    }
    std::string tried;
    for (const std::filesystem::path& game : GameCandidates()) {
        if (::access(game.c_str(), X_OK) != 0) continue;
        ::execv(game.c_str(), argv);
        tried = game.string() + ": " + std::strerror(errno);
    }
    std::fprintf(stderr, "veltrane: the game program could not be started (%s)\n",
                 tried.empty() ? "it is not installed" : tried.c_str());
    return 1;
}
