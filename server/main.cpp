// veltrane-server: the game's online side — a JSON tree database with anonymous accounts, access
// rules and an analytics sink.
#include <signal.h>
#include <sys/resource.h>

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
    "  --data-dir DIR       folder of the SQLite database and the token secret (default .)\n"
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
    "  --help, --version\n"
    "On start the server prints one line to standard output: \"listening on ADDR:PORT\".\n";

// Descriptors for many connections: the soft limit goes up to the hard one.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int Fail(const std::string& why) {
    std::cerr << "veltrane-server: " << why << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "check-replay")
        return vs::RunCheckReplay(std::vector<std::string>(args.begin() + 1, args.end()));
    vs::ServerConfig config;
    // The config file first, so that the command line overrides it.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "admin") break;
        if (args[i] == "--config") {
            std::string error;
            if (!vs::LoadConfigFile(args[i + 1], config, error)) return Fail(error);
        }
    }
    static const std::pair<const char*, const char*> kFlags[] = {
        {"--listen", "listen"},   {"--data-dir", "data_dir"}, {"--database", "database"},          {"--rules", "rules"},
        {"--threads", "threads"}, {"--config", nullptr},      {"--verify-boards", "verify_boards"}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage << "\n" << vs::kCheckReplayUsage << "\n" << vs::kAdminUsage;
            return 0;
        }
        if (a == "--version") {
            std::cout << "veltrane-server " << VELTRANE_SERVER_VERSION << "\n";
            return 0;
        }
        if (a == "admin")
            return vs::RunAdmin(
                config, std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end()));
        bool known = false;
        for (const auto& [flag, setting] : kFlags) {
            if (a != flag) continue;
            known = true;
            if (i + 1 >= args.size()) return Fail(a + " needs a value");
            std::string error;
            if (setting && !vs::ApplySetting(setting, args[i + 1], config, error)) return Fail(error);
            ++i;
        }
        if (!known) return Fail("unknown option '" + a + "' (see --help)");
    }

    RaiseDescriptorLimit();
    // A replay checker that ends before reading its input must not end the server with it.
    ::signal(SIGPIPE, SIG_IGN);
    std::string error;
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
    server.Run(true);
    std::cerr << "veltrane-server: stopped\n";
    return 0;
}
