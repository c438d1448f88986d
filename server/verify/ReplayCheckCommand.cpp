#include "server/verify/ReplayCheckCommand.h"

#include <unistd.h>
#include <sys/resource.h>

#include <cstdint>
#include <iostream>

#include "server/verify/ReplayRules.h"

namespace vs {

const char* const kCheckReplayUsage =
    "check-replay: plays a replay file (standard input) with the game's rules and prints one line\n"
    "of JSON: the difficulty, seed, day, moves and the score the moves reach; exit 1 when it cannot\n"
    "be played, with the rules the server verifies leaderboard entries with. --max-moves N refuses\n"
    "longer replays unplayed (default 100000); --cpu-seconds N caps the CPU time (default 60).\n";

namespace {

// Nine digits at most keep v below 1,000,000,000, so the sum cannot overflow a 32-bit unsigned.
// Zero is refused, and out changes only on success, which preserves the defaults.
bool ParseCount(const std::string& text, unsigned max, unsigned& out) {
    if (text.empty() || text.size() > 9) return false;
    unsigned v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v == 0 || v > max) return false;
    out = v;
    return true;
}

}  // namespace

int RunCheckReplay(const std::vector<std::string>& args) {
    unsigned maxMoves = 100000, cpuSeconds = 60;
    constexpr std::size_t kMaxBytes = 1 << 20;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << kCheckReplayUsage;
            return 0;
        }
        if (args[i] == "--max-moves" && hasValue && ParseCount(args[i + 1], 1000000, maxMoves)) {
            ++i;
        } else if (args[i] == "--cpu-seconds" && hasValue && ParseCount(args[i + 1], 3600, cpuSeconds)) {
            ++i;
        } else {
            std::cerr << "veltrane-server check-replay: bad argument '" << args[i] << "'\n" << kCheckReplayUsage;
            return 2;
        }
    }
    // A replay is outside input: whatever started this command, the check holds none of its
    // descriptors and has a CPU budget.
    ::close_range(3, ~0U, 0);
    // The soft limit raises SIGXCPU; the hard limit one second later kills the process even if
    // that signal is ignored.
    rlimit cpu{cpuSeconds, cpuSeconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);

    std::string bytes;
    char chunk[4096];
    ssize_t n;
    // Reading stops once the size passes 1,048,576 bytes, so memory stays bounded and the excess
    // itself marks the replay as too large.
    while ((n = ::read(0, chunk, sizeof chunk)) > 0 && bytes.size() <= kMaxBytes)
        bytes.append(chunk, static_cast<std::size_t>(n));
    ReplayOutcome outcome =
        bytes.size() > kMaxBytes ? ReplayOutcome::Failed("the replay is too large") : ReplayWithRules(bytes, maxMoves);
    std::cout << outcome.ToLine() << std::endl;
    return outcome.ok ? 0 : 1;
}

}  // namespace vs
