// Answers the server keeps: a write retires those it can change and no other, and a process
// on a shared PostgreSQL database hears of the others' writes, or keeps nothing while it cannot.
// A value changed in the database behind the servers' backs (no server announces it) shows
// whether an answer was kept or read anew.
#include <sqlite3.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

const char* kRules = R"json({"rules": {
  ".write": true,
  "board": {".read": true, ".write": true, ".indexOn": "score"},
  "boardroom": {".read": true, ".write": true},
  "other": {".read": true, ".write": true}
}})json";

const std::string kTop = "/board.json?orderBy=%22score%22&limitToLast=100";

// Runs one statement on the server's database as another client would.
void RunBehindTheServersBack(const std::string& database, const std::string& sql) {
    if (database.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.substr(7).c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        return;
    }
    PGconn* c = PQconnectdb(database.c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    PGresult* r = PQexec(c, sql.c_str());
    EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
        << PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
}

// /board/a's score set to 5 in the database alone.
void ChangeScoreUnannounced(const std::string& database) {
    RunBehindTheServersBack(database, "UPDATE nodes SET value = '5' WHERE path = '/board/a/score'");
}

std::vector<std::string> Args(const TempDir& dir) {
    std::ofstream(dir.Path() + "/rules.json") << kRules;
    std::ofstream(dir.Path() + "/server.conf") << "access_log = false\nwrites_per_second = 0\n";
    return {"--rules", dir.Path() + "/rules.json", "--config", dir.Path() + "/server.conf"};
}

bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 100; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(KeptAnswersTest, AWriteRetiresOnlyTheAnswersItCanChange) {
    TempDir dir;
    ServerProcess server(Args(dir), dir.Path());
    HttpClient c(server.Port());
    ASSERT_EQ(c.Send("PUT", "/board.json", R"({"a": {"score": 1}, "b": {"score": 2}})").status, 200);
    const std::string kept = c.Send("GET", kTop).body;
    ChangeScoreUnannounced(server.Database());

    // Writes beside the board, one of them under a name the board's is the start of.
    for (const char* path : {"/other/x.json", "/boardroom.json"}) {
        ASSERT_EQ(c.Send("PUT", path, "1").status, 200) << path;
        EXPECT_EQ(c.Send("GET", kTop).body, kept) << "a write at " << path << " retired the board's answer";
    }
    // A write on the board retires it: the answer is read anew, the unannounced change with it.
    ASSERT_EQ(c.Send("PUT", "/board/c.json", R"({"score": 3})").status, 200);
    Json fresh = c.Send("GET", kTop).json();
    EXPECT_EQ(fresh["a"]["score"], 5);
    EXPECT_EQ(fresh["c"]["score"], 3);
    // So does one below an entry, and one above the board.
    for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
             {"/board/b/score.json", "7"}, {"/.json", R"({"board": {"a": {"score": 9}}})"}}) {
        const std::string before = c.Send("GET", kTop).body;
        ASSERT_EQ(c.Send("PUT", path, body).status, 200) << path;
        EXPECT_NE(c.Send("GET", kTop).body, before) << "a write at " << path << " left the board's answer kept";
    }
}

// PostgreSQL: every process hears of the others' writes; one whose notices stopped (its
// connection dropped) keeps nothing it may have missed a change to.
TEST(KeptAnswersTest, ProcessesHearOfEachOthersWritesAndForgetWhenTheyCannot) {
    if (!UsingPostgres()) GTEST_SKIP() << "PostgreSQL only";
    TempDir dir;
    const auto args = Args(dir);
    ServerProcess first(args, dir.Path());
    ServerProcess second(args, dir.Path());
    HttpClient one(first.Port()), two(second.Port());
    ASSERT_EQ(one.Send("PUT", "/board.json", R"({"a": {"score": 1}})").status, 200);
    ASSERT_TRUE(WaitFor([&] { return two.Send("GET", kTop).json() == Json::parse(R"({"a": {"score": 1}})"); }));

    // A write through the first process retires what the second kept.
    ASSERT_EQ(one.Send("PUT", "/board/b.json", R"({"score": 2})").status, 200);
    EXPECT_TRUE(WaitFor([&] { return two.Send("GET", kTop).json().contains("b"); }))
        << "the second process kept its answer after the first one's write";

    // The second process's notices drop: once it listens again it has forgotten what it kept.
    // (The first one's notices go out a millisecond or so after its commits: let them land.)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    two.Send("GET", kTop);
    ChangeScoreUnannounced(first.Database());
    ASSERT_EQ(two.Send("GET", kTop).json()["a"]["score"], 1) << "kept, as nothing announced the change";
    RunBehindTheServersBack(first.Database(),
                            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = "
                            "'veltrane-changes " +
                                std::to_string(second.Pid()) + "'");
    ASSERT_TRUE(WaitFor([&] {
        return second.Stderr().find("listening for other processes' changes again") != std::string::npos;
    })) << second.Stderr();
    EXPECT_NE(second.Stderr().find("lost the notices of other processes' changes"), std::string::npos);
    EXPECT_EQ(two.Send("GET", kTop).json()["a"]["score"], 5);
    // And it hears the first one's writes again.
    ASSERT_EQ(one.Send("PUT", "/board/c.json", R"({"score": 3})").status, 200);
    EXPECT_TRUE(WaitFor([&] { return two.Send("GET", kTop).json().contains("c"); }));
}

}  // namespace
}  // namespace vstest
