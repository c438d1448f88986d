#pragma once
// "veltrane-server check-replay": reads a replay file on standard input, plays it with the
// game's rules and prints one line of JSON with what it showed. The server runs it as a child
// for every verified entry; an operator can run it by hand on a replay file.
#include <string>
#include <vector>

namespace vs {

extern const char* const kCheckReplayUsage;

/// Runs the command with the arguments after "check-replay"; the process's exit status.
int RunCheckReplay(const std::vector<std::string>& args);

}  // namespace vs
