// The server as an operator runs it: the systemd unit, readiness, the default data folder, the
// modes of the files it makes, and the admin command's options, messages and exit codes.
#include <poll.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/server/ServerProcess.h"

namespace fs = std::filesystem;

namespace vstest {
namespace {

struct Result {
    int status = -1;
    std::string err;
};

// Runs the server binary in a folder with exactly the given environment (and PATH).
Result RunIn(const std::string& cwd, const std::vector<std::string>& env, const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<std::string> all = env;
        all.push_back("PATH=/usr/bin:/bin");
        std::vector<char*> envp, argv;
        for (auto& e : all) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string bin = ServerBinary();
        argv.push_back(bin.data());
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execve(bin.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(pipeFds[1]);
    Result r;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        r.err.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;
}

TEST(OperatorService, DefaultDataFolderIsTheStateFolderNeverTheCurrentOne) {
    TempDir root;
    const std::string r = root.Path();
    fs::create_directories(r + "/cwd");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"HOME=" + r + "/home"}, r + "/home/.local/state/veltrane-server"},
        {{"HOME=" + r + "/home", "XDG_STATE_HOME=" + r + "/xdg"}, r + "/xdg/veltrane-server"},
        {{"HOME=" + r + "/home", "STATE_DIRECTORY=" + r + "/unit:" + r + "/other"}, r + "/unit"},
    };
    for (const auto& [env, folder] : cases) {
        Result done = RunIn(r + "/cwd", env, {"admin", "version", "set", "1.2"});
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_EQ(ModeOf(folder + "/veltrane.db"), 0600u) << folder;
        EXPECT_TRUE(fs::is_empty(r + "/cwd"));
    }
    EXPECT_EQ(ModeOf(r + "/home/.local/state/veltrane-server"), 0700u);
    // No home at all: a clear refusal, and still nothing in the current folder.
    Result none = RunIn(r + "/cwd", {}, {"admin", "version", "show"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("--data-dir"), std::string::npos) << none.err;
    EXPECT_TRUE(fs::is_empty(r + "/cwd"));
}

TEST(OperatorService, FilesTheServerMakesAreForItsUserAlone) {
    ServerProcess server;
    HttpClient c(server.Port());
    ASSERT_EQ(c.Send("POST", "/v1/accounts:signUp", "{}").status, 200);
    for (const char* name : {"veltrane.db", "veltrane.db-wal", "token-secret"})
        EXPECT_EQ(ModeOf(server.DataDir() + "/" + name), 0600u) << name;
    std::string exported = server.DataDir() + "/tree.json";
    ASSERT_EQ(RunServerCommand({"--data-dir", server.DataDir(), "admin", "export", exported}), 0);
    EXPECT_EQ(ModeOf(exported), 0600u);
}

TEST(OperatorService, AdminTakesOptionsAnywhereAndSaysWhatIsWrong) {
    TempDir root;
    const std::string dir = root.Path() + "/data";
    std::string out, err;
    EXPECT_EQ(RunServerCommand({"admin", "version", "set", "1.3", "--data-dir", dir}, nullptr, &err), 0) << err;
    EXPECT_EQ(RunServerCommand({"admin", "--data-dir", dir, "version", "show"}, &out), 0);
    EXPECT_EQ(out, "\"1.3\"\n");
    EXPECT_EQ(RunServerCommand({"admin", "--help"}, &out), 0);
    EXPECT_NE(out.find("Exit status"), std::string::npos);

    // Refused command lines: status 2, the real reason, and nothing written (not even a database).
    const std::string fresh = root.Path() + "/fresh";
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{}, "missing command"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"version"}, "version: missing what to do (set, show)"},
        {{"version", "set"}, "version set: missing VERSION"},
        {{"version", "set", "1.4", "extra"}, "version set: unexpected argument 'extra'"},
        {{"version", "set", "one"}, "a version is dot-separated numbers"},
        {{"promotion", "add", "k", "Name"}, "promotion add: missing ICON"},
        {{"promotion", "remove", "a.b"}, "invalid key: a.b"},
        {{"accounts", "purge"}, "accounts: unknown command 'purge' (expected list, delete)"},
        {{"analytics", "today"}, "analytics: unexpected argument 'today'"},
    };
    for (const auto& [command, why] : refused) {
        std::vector<std::string> args = {"--data-dir", fresh, "admin"};
        args.insert(args.end(), command.begin(), command.end());
        EXPECT_EQ(RunServerCommand(args, nullptr, &err), 2) << why;
        EXPECT_NE(err.find("admin: " + why), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(fresh)) << why;
    }
    // A command that runs and fails: status 1.
    EXPECT_EQ(RunServerCommand({"--data-dir", dir, "admin", "accounts", "delete", "nobody"}, nullptr, &err), 1);
    EXPECT_EQ(RunServerCommand({"--data-dir", dir, "admin", "import", root.Path() + "/missing.json"}), 1);
    EXPECT_EQ(RunServerCommand({"--data-dir", dir, "stray"}, nullptr, &err), 2);
    EXPECT_NE(err.find("unexpected argument 'stray'"), std::string::npos) << err;
}

TEST(OperatorService, TellsSystemdWhenReady) {
    TempDir dir;
    std::string socketPath = dir.Path() + "/notify";
    int listener = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    setenv("NOTIFY_SOCKET", socketPath.c_str(), 1);
    std::optional<ServerProcess> server;
    server.emplace();
    unsetenv("NOTIFY_SOCKET");
    pollfd p{listener, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    char message[256] = {};
    ASSERT_GT(recv(listener, message, sizeof message - 1, 0), 0);
    EXPECT_EQ(std::string(message), "READY=1");
    server.reset();
    close(listener);
}

TEST(OperatorService, UnitVerifiesAndScoresAsHardened) {
    if (std::system("command -v systemd-analyze >/dev/null 2>&1") != 0) GTEST_SKIP() << "no systemd-analyze";
    std::ifstream in(std::string(std::getenv("VELTRANE_SOURCE_DIR")) + "/server/veltrane-server.service");
    std::stringstream text;
    text << in.rdbuf();
    std::string unit = text.str();
    // It runs what the package installs; the test points it at this build's binary.
    const std::string installed = "ExecStart=/usr/sbin/veltrane-server";
    std::size_t at = unit.find("\n" + installed);
    ASSERT_NE(at, std::string::npos);
    unit.replace(at + 1, installed.size(), "ExecStart=" + ServerBinary());
    TempDir dir;
    std::ofstream(dir.Path() + "/veltrane-server.service") << unit;
    std::string cd = "cd " + dir.Path() + " && ";
    EXPECT_EQ(std::system((cd + "systemd-analyze verify --man=no ./veltrane-server.service").c_str()), 0);
    FILE* p = popen((cd + "systemd-analyze security --offline=yes ./veltrane-server.service 2>&1").c_str(), "r");
    ASSERT_TRUE(p);
    std::string report;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) report.append(buffer, n);
    pclose(p);
    std::size_t level = report.find("Overall exposure level for veltrane-server.service: ");
    ASSERT_NE(level, std::string::npos) << report;
    double exposure = std::stod(report.substr(level + 52));
    EXPECT_LT(exposure, 2.0) << report.substr(level);
}

}  // namespace
}  // namespace vstest
