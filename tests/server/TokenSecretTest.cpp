// The token secret on first start: two servers starting together on a fresh folder share one
// complete secret, a start that cannot write it leaves nothing behind, and a damaged secret file
// stops the server with a reason instead of letting it sign with a short key.
#include <signal.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/accounts/TokenSigner.h"
#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int LookupStatus(std::uint16_t port, const std::string& idToken) {
    HttpClient c(port);
    return c.Send("POST", "/v1/accounts:lookup", Json({{"idToken", idToken}}).dump()).status;
}

TEST(TokenSecret, TwoFirstStartsTogetherShareOneFullSecret) {
    vs::TokenSigner emptyKey("", "veltrane-server/veltrane", "veltrane");
    for (int round = 0; round < 40; ++round) {
        TempDir dir;
        std::ofstream(dir.Path() + "/database-url") << TestDatabaseUrl(dir.Path()) << "\n";
        std::optional<ServerProcess> a, b;
        std::thread first([&] { a.emplace(std::vector<std::string>{}, dir.Path()); });
        std::thread second([&] { b.emplace(std::vector<std::string>{}, dir.Path()); });
        first.join();
        second.join();
        ASSERT_TRUE(a && b);
        ASSERT_GE(a->TokenSecret().size(), 32u) << "round " << round;
        for (ServerProcess* signer : {&*a, &*b}) {
            HttpClient c(signer->Port());
            Json account = c.Send("POST", "/v1/accounts:signUp", "{}").json();
            std::string uid = account["localId"];
            // Each server accepts what the other signed, and neither what an empty key signed.
            EXPECT_EQ(LookupStatus(a->Port(), account["idToken"]), 200) << "round " << round;
            EXPECT_EQ(LookupStatus(b->Port(), account["idToken"]), 200) << "round " << round;
            std::string forged = emptyKey.Issue(uid, Now(), Now());
            EXPECT_EQ(LookupStatus(a->Port(), forged), 400) << "round " << round;
            EXPECT_EQ(LookupStatus(b->Port(), forged), 400) << "round " << round;
        }
        for (const auto& name : FilesIn(dir.Path())) EXPECT_EQ(name.find(".token-secret"), std::string::npos);
    }
}

// Runs the server with no room to write files (RLIMIT_FSIZE 0, as on a full disk); its standard
// error comes through a pipe, which the limit does not cover.
int StartWithoutRoom(const std::string& dataDir, std::string& err) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        std::string bin = ServerBinary();
        execl(bin.c_str(), bin.c_str(), "--listen", "127.0.0.1:0", "--data-dir", dataDir.c_str(), nullptr);
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TokenSecret, FullDiskFirstStartLeavesNothingAndTheNextStartWorks) {
    TempDir root;
    std::string dir = root.Path() + "/data";
    std::filesystem::create_directory(dir);
    std::string err;
    EXPECT_EQ(StartWithoutRoom(dir, err), 2);
    EXPECT_NE(err.find("cannot write token secret file"), std::string::npos) << err;
    EXPECT_TRUE(FilesIn(dir).empty()) << FilesIn(dir).front();
    ServerProcess server({}, dir);
    EXPECT_GE(server.TokenSecret().size(), 32u);
    HttpClient c(server.Port());
    EXPECT_EQ(c.Send("POST", "/v1/accounts:signUp", "{}").status, 200);
}

TEST(TokenSecret, DamagedSecretFileRefusesToStartAndStaysAsItWas) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "is empty"}, {"\n", "is empty"}, {"short-secret\n", "shorter than 32"}};
    for (const auto& [contents, why] : cases) {
        TempDir dir;
        std::ofstream(dir.Path() + "/token-secret") << contents;
        std::string err;
        EXPECT_EQ(RunServerCommand({"--listen", "127.0.0.1:0", "--data-dir", dir.Path()}, nullptr, &err), 2);
        EXPECT_NE(err.find(why), std::string::npos) << err;
        std::ifstream in(dir.Path() + "/token-secret");
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), contents);
    }
}

}  // namespace
}  // namespace vstest
