// The command line and the operator commands.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

// Pins the exit codes: 0 for help and version, 2 for a command line, configuration or rules file
// that can't be used.
TEST(CommandLine, HelpVersionAndBadOptions) {
    std::string out, err;
    EXPECT_EQ(RunServerCommand({"--help"}, &out), 0);
    EXPECT_NE(out.find("--listen"), std::string::npos);
    EXPECT_EQ(RunServerCommand({"--version"}, &out), 0);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(out.rfind("veltrane-server ", 0), 0u);
    const std::vector<std::vector<std::string>> bad = {{"--nonsense"},
                                                       {"--listen"},
                                                       {"--listen", "nowhere"},
                                                       {"--threads", "0"},
                                                       {"--config", "/nonexistent/file"},
                                                       {"--rules", "/nonexistent/rules.json"},
                                                       {"admin", "frobnicate"},
                                                       {"admin"}};
    TempDir dir;
    for (const auto& args : bad) {
        // The temporary data directory goes in front of every case, so a command that got further
        // than expected would not write to a default place.
        std::vector<std::string> full = {"--data-dir", dir.Path()};
        full.insert(full.end(), args.begin(), args.end());
        EXPECT_EQ(RunServerCommand(full, nullptr, &err), 2) << args[0];
        EXPECT_NE(err.find("veltrane-server"), std::string::npos);
    }
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(dir.Path() + "/bad.conf") << "threads = many\n";
    EXPECT_EQ(RunServerCommand({"--config", dir.Path() + "/bad.conf"}, nullptr, &err), 2);
    EXPECT_NE(err.find("bad.conf:1"), std::string::npos) << err;
    // Valid JSON whose rule expression breaks off after the operator, so it is the rule parser
    // that has to refuse it.
    std::ofstream(dir.Path() + "/bad.rules") << R"({"rules": {".read": "auth.uid ==="}})";
    EXPECT_EQ(RunServerCommand({"--data-dir", dir.Path(), "--rules", dir.Path() + "/bad.rules"}, nullptr, &err), 2);
}

TEST(Admin, VersionPromotionExportImportAndAccounts) {
    ServerProcess server;
    auto admin = [&](std::vector<std::string> args, std::string* out = nullptr) {
        args.insert(args.begin(), {"--database", server.Database(), "admin"});
        return RunServerCommand(args, out);
    };
    HttpClient c(server.Port());
    // What the server answers once another process's write has reached it (its notice takes a
    // moment on PostgreSQL; SQLite's count is looked at once a millisecond).
    auto settled = [&](const std::string& target, const Json& expected) {
        Json got;
        for (int i = 0; i < 100 && (got = c.Send("GET", target).json()) != expected; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return got;
    };
    EXPECT_EQ(admin({"version", "set", "1.4.2"}), 0);
    EXPECT_EQ(admin({"version", "set", "one"}), 2);
    EXPECT_EQ(c.Send("GET", "/version/android.json").json(), Json("1.4.2"));
    // Answers the server keeps are retired by a write of another process too.
    EXPECT_EQ(admin({"version", "set", "1.5"}), 0);
    EXPECT_EQ(settled("/version/android.json", "1.5"), Json("1.5"));
    EXPECT_EQ(admin({"version", "set", "1.4.2"}), 0);
    EXPECT_EQ(settled("/version/android.json", "1.4.2"), Json("1.4.2"));
    EXPECT_EQ(admin({"promotion", "add", "game2", "Game Two", "https://example.org/i.png", "https://example.org/g"}),
              0);
    const Json promotion = {
        {"game2", {{"Name", "Game Two"}, {"Icon", "https://example.org/i.png"}, {"Link", "https://example.org/g"}}}};
    EXPECT_EQ(settled("/promotion.json", promotion), promotion);
    std::string out;
    EXPECT_EQ(admin({"promotion", "list"}, &out), 0);
    EXPECT_EQ(out.rfind("game2\t", 0), 0u);

    TempDir dir;
    std::string file = dir.Path() + "/tree.json";
    EXPECT_EQ(admin({"export", file}), 0);
    EXPECT_EQ(admin({"promotion", "remove", "game2"}), 0);
    EXPECT_EQ(settled("/promotion.json", Json()), Json());
    EXPECT_EQ(admin({"import", file}), 0);
    EXPECT_EQ(settled("/promotion/game2/Name.json", "Game Two"), Json("Game Two"));
    std::ofstream(dir.Path() + "/broken.json") << "{\"a\":";
    EXPECT_EQ(admin({"import", dir.Path() + "/broken.json"}), 1);
    EXPECT_EQ(c.Send("GET", "/version/android.json").json(), Json("1.4.2"));  // a bad import changes nothing

    Json signup = c.Send("POST", "/v1/accounts:signUp", R"({"returnSecureToken":true})").json();
    std::string uid = signup["localId"];
    EXPECT_EQ(admin({"accounts", "list"}, &out), 0);
    EXPECT_NE(out.find(uid), std::string::npos);
    const Json entry = {{"userID", uid}, {"score", 120}, {"displayName", "Mallory"}};
    const Json other = {{"userID", "someoneElse"}, {"score", 90}};
    std::ofstream(dir.Path() + "/boards.json")
        << Json({{"version", {{"android", "1.4.2"}}},
                 {"users", {{uid, {{"displayName", "Mallory"}}}}},
                 {"leaderBoardEasyNew", {{uid, entry}, {"someoneElse", other}}},
                 {"leaderBoardDaily", {{"2026-12-24", {{uid, entry}, {"someoneElse", other}}}}}})
               .dump();
    ASSERT_EQ(admin({"import", dir.Path() + "/boards.json"}), 0);
    EXPECT_EQ(admin({"accounts", "delete", uid}), 0);
    EXPECT_EQ(admin({"export"}, &out), 0);
    const Json left = Json::parse(out);
    EXPECT_EQ(left["leaderBoardEasyNew"], Json({{"someoneElse", other}})) << "a deleted player leaves no entry";
    EXPECT_EQ(left["leaderBoardDaily"], Json({{"2026-12-24", {{"someoneElse", other}}}}));
    EXPECT_FALSE(left.contains("users"));
    EXPECT_EQ(admin({"accounts", "delete", uid}), 1);
    Reply refresh = c.Send("POST", "/v1/token",
                           "grant_type=refresh_token&refresh_token=" + signup["refreshToken"].get<std::string>());
    EXPECT_EQ(refresh.json()["error"]["message"], "INVALID_REFRESH_TOKEN");
}

// A large import takes the memory of an entry, not of the file: 100,000 entries (about 8 MB of
// JSON, some 100 MB as a document in memory) stay within a small bound, and all arrive, indexed.
TEST(Admin, ImportStreamsALargeFileInBoundedMemory) {
    ServerProcess server;
    TempDir dir;
    const std::string file = dir.Path() + "/big.json";
    constexpr int kEntries = 100000;
    {
        std::ofstream out(file);
        out << "{\"version\": {\"android\": \"2.0\"}, \"leaderBoardEasyNew\": {";
        for (int i = 0; i < kEntries; ++i)
            out << (i ? "," : "") << "\"p" << i << "\": {\"userID\": \"p" << i << "\", \"displayName\": \"Player " << i
                << "\", \"score\": " << i << "}";
        out << "}}";
    }
    long peakKib = 0;
    std::string err;
    ASSERT_EQ(RunServerCommand({"--database", server.Database(), "admin", "import", file}, nullptr, &err, &peakKib), 0)
        << err;
#if defined(__SANITIZE_ADDRESS__)
    (void)peakKib;  // the sanitizer's own bookkeeping is most of a sanitized process's memory
#else
    EXPECT_LT(peakKib, 48 * 1024) << "the import's peak memory, KiB";
#endif
    HttpClient c(server.Port());
    EXPECT_EQ(c.Send("GET", "/version/android.json").json(), Json("2.0"));
    Json top = c.Send("GET", "/leaderBoardEasyNew.json?orderBy=%22score%22&limitToLast=2").json();
    EXPECT_EQ(top, Json::parse(R"({"p99998": {"userID": "p99998", "displayName": "Player 99998", "score": 99998},
                                  "p99999": {"userID": "p99999", "displayName": "Player 99999", "score": 99999}})"));
    EXPECT_EQ(c.Send("GET", "/leaderBoardEasyNew.json?shallow=true").json().size(), std::size_t{kEntries});
}

TEST(Admin, SecretsAreMadePrivateAndNeverLogged) {
    ServerProcess server;
    std::string secret = server.TokenSecret();
    EXPECT_GE(secret.size(), 32u);
    // The struct keyword is needed because stat is also the name of the function called next.
    struct stat st {};
    ASSERT_EQ(stat((server.DataDir() + "/token-secret").c_str(), &st), 0);
    // The mask drops the file type bits. What remains must be 0600: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    HttpClient c(server.Port());
    Json signup = c.Send("POST", "/v1/accounts:signUp", R"({"returnSecureToken":true})").json();
    std::string token = signup["idToken"];
    // The token travels in the query, so a log that copied the whole request target would contain
    // it.
    c.Send("GET", "/users.json?auth=" + token);
    std::string log = server.Stderr();
    // Shows first that the request was logged, and without its query; only then do the two absence
    // checks below mean anything.
    EXPECT_NE(log.find("GET /users.json 401"), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find(secret), std::string::npos);
}

}  // namespace
}  // namespace vstest
