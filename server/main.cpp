// veltrane-server: the game's online side — a JSON tree database with anonymous accounts, access
// rules and an analytics sink.
#include <getopt.h>
#include <signal.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <systemd/sd-daemon.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "server/ServerSetup.h"
#include "server/admin/AdminCommand.h"
#include "server/http/HttpServer.h"
#include "server/service/Service.h"
#include "server/verify/ReplayCheckCommand.h"

namespace {

const char* kUsage =
    "usage: veltrane-server [options]\n"
    "       veltrane-server [options] admin COMMAND ...\n"
    "       veltrane-server check-replay [--max-moves N] [--cpu-seconds N] < REPLAY\n"
    "options:\n"
    "  --listen ADDR:PORT   where to listen (default 127.0.0.1:8765; port 0 picks a free one)\n"
    "  --data-dir DIR       folder of the SQLite database and the token secret (default: the\n"
    "                       service's state folder, else $XDG_STATE_HOME/veltrane-server, else\n"
    "                       ~/.local/state/veltrane-server; never the current folder)\n"
    "  --database URL       sqlite:FILE or postgresql://… (default SQLite in the data folder)\n"
    "  --rules FILE         access rules (default: the shipped rules)\n"
    "  --config FILE        settings file of key = value lines (see the README)\n"
    "  --threads N          request threads (default 4)\n"
    "  --verify-boards LIST leaderboards whose entries must carry a replay that reaches their\n"
    "                       score, checked with the game's rules before the write (comma list of\n"
    "                       leaderBoardEasyNew, leaderBoardNormalNew, leaderBoardHardNew,\n"
    "                       leaderBoardDaily, or none; default all four; config key\n"
    "                       verify_boards, limits verify_max_replay_bytes, verify_timeout_ms,\n"
    "                       verify_max_moves, verify_threads, verify_queue)\n"
    "  -h, --help, --version\n"
    "An option's value follows it as the next word or after \"=\" (--threads 8, --threads=8).\n"
    "On start the server prints one line to standard output: \"listening on ADDR:PORT\".\n";

// Descriptors for many connections: the soft limit goes up to the hard one.
void RaiseDescriptorLimit() {
    // A failure to raise the limit is ignored: the server then runs with the one it was given.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Reports to standard error, which leaves standard output to the listening line, and returns 2 for
// main to exit with.
int Fail(const std::string& why) {
    std::cerr << "veltrane-server: " << why << "\n";
    return 2;
}

// The options that take a value, and the setting each one sets (--config is read first).
const std::pair<const char*, const char*> kFlags[] = {
    {"listen", "listen"},   {"data-dir", "data_dir"}, {"database", "database"},          {"rules", "rules"},
    {"threads", "threads"}, {"config", nullptr},      {"verify-boards", "verify_boards"}};
constexpr int kFlagCount = sizeof kFlags / sizeof kFlags[0];
constexpr int kHelp = 'h', kVersion = 'V';

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "check-replay") {
        // The replay check reads its own options; it takes --opt=value and --version as the
        // server does.
        std::vector<std::string> words;
        for (auto it = args.begin() + 1; it != args.end(); ++it) {
            if (*it == "--version") {
                std::cout << "veltrane-server " << VELTRANE_SERVER_VERSION << "\n";
                return 0;
            }
            const std::size_t eq = it->find('=');
            if (it->rfind("--", 0) == 0 && eq != std::string::npos) {
                words.push_back(it->substr(0, eq));
                words.push_back(it->substr(eq + 1));
            } else {
                words.push_back(*it);
            }
        }
        return vs::RunCheckReplay(words);
    }
    // Everything this process creates (database, secret, exports) is for its own user alone.
    ::umask(0077);
    // Options may come before or after the admin command; the other words after "admin" are the
    // command ("--" ends the options, for arguments that begin with dashes). Each option takes its
    // value as --opt value or --opt=value.
    std::vector<option> longOptions;
    for (int f = 0; f < kFlagCount; ++f) longOptions.push_back({kFlags[f].first, required_argument, nullptr, 1000 + f});
    longOptions.push_back({"help", no_argument, nullptr, kHelp});
    longOptions.push_back({"version", no_argument, nullptr, kVersion});
    longOptions.push_back({});
    std::vector<std::pair<int, std::string>> options;  // (index in kFlags, value)
    bool help = false, version = false;
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":h", longOptions.data(), nullptr)) != -1;) {
        if (c == kHelp) {
            help = true;
        } else if (c == kVersion) {
            version = true;
        } else if (c >= 1000 && c < 1000 + kFlagCount) {
            options.emplace_back(c - 1000, optarg);
        } else if (c == ':') {
            return Fail(std::string(argv[optind - 1]) + " needs a value");
        } else {
            return Fail("unknown option '" + std::string(argv[optind - 1]) + "' (see --help)");
        }
    }
    std::vector<std::string> command(argv + optind, argv + argc);
    const bool admin = !command.empty() && command.front() == "admin";
    if (admin)
        command.erase(command.begin());
    else if (!command.empty())
        return Fail("unexpected argument '" + command.front() + "' (see --help)");
    if (help) {
        if (admin)
            std::cout << vs::kAdminUsage;
        else
            std::cout << kUsage << "\n" << vs::kCheckReplayUsage << "\n" << vs::kAdminUsage;
        return 0;
    }
    if (version) {
        std::cout << "veltrane-server " << VELTRANE_SERVER_VERSION << "\n";
        return 0;
    }
    vs::ServerConfig config;
    std::string error;
    // The config files first, so that the command line overrides them.
    for (const auto& [flag, value] : options)
        if (!kFlags[flag].second && !vs::LoadConfigFile(value, config, error)) return Fail(error);
    for (const auto& [flag, value] : options) {
        if (const char* setting = kFlags[flag].second; setting && !vs::ApplySetting(setting, value, config, error))
            return Fail(error);
    }
    if (config.dataDir.empty()) {
        config.dataDir = vs::DefaultDataDir(error);
        if (config.dataDir.empty()) return Fail(error);
        // Older versions kept their data in the current folder: say where it went rather than
        // seem to have lost it.
        if (config.database.empty() && ::access("veltrane.db", F_OK) == 0)
            std::cerr << "veltrane-server: note: using the data folder " << config.dataDir
                      << "; the veltrane.db in the current folder is not used (give --data-dir . to use it)\n";
    }
    if (admin) return vs::RunAdmin(config, command);

    RaiseDescriptorLimit();
    // A peer that goes away in the middle of a write must not end the server with it.
    ::signal(SIGPIPE, SIG_IGN);
    auto context = vs::MakeContext(config, error);
    if (!context) return Fail(error);
    vs::Service service(*context);
    vs::HttpServer server(config, [&service](const vs::HttpRequest& r) { return service.Handle(r); },
                          {[&service](const vs::HttpRequest& r) { return service.MayVerify(r); }, config.verifyThreads,
                           config.verifyQueue});
    if (!server.Listen(error)) return Fail(error);
    std::cout << "listening on " << server.BoundAddress() << std::endl;
    std::cerr << "veltrane-server: serving "
              << (config.database.empty() ? "SQLite in " + config.dataDir : std::string("PostgreSQL")) << " with "
              << config.threads << " threads\n";
    // Under systemd (Type=notify) the service counts as started once the socket is bound.
    sd_notify(0, "READY=1");
    server.Run(true);
    sd_notify(0, "STOPPING=1");
    std::cerr << "veltrane-server: stopped\n";
    return 0;
}
