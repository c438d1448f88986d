// Rank queries over real HTTP (and, in the PostgreSQL run, the shared store): the entries above a
// score in the board's order, and the board's total, against a count of every entry by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

const char* kRankRules = R"({"rules": {
  "boards": {"$board": {".read": true, ".write": true, ".indexOn": "score"}},
  "closed": {".read": false, ".write": true, ".indexOn": "score"},
  "plain": {".read": true, ".write": true}
}})";

// A summary made anew on every change, and boards written in one request.
const char* kRankConfig = "rank_summary_ms = 0\nmax_write_leaves = 0\nmax_write_bytes = 0\nwrites_per_second = 0\n";

struct Entry {
    std::string key;
    long long score;
};

class RankQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir.Path() + "/rules.json") << kRankRules;
        std::ofstream(dir.Path() + "/server.conf") << kRankConfig;
        server.emplace(
            std::vector<std::string>{"--rules", dir.Path() + "/rules.json", "--config", dir.Path() + "/server.conf"});
        client.emplace(server->Port());
    }

    // n entries with many ties (a third as many scores as entries), keys not integer-like so
    // that the key order is the byte order.
    static std::vector<Entry> MakeBoard(std::size_t n) {
        std::vector<Entry> out;
        const long long distinct = static_cast<long long>(n / 3 + 1);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back({"p" + std::to_string(i * 7919 % 1000003),
                           static_cast<long long>(i * 2654435761ULL % static_cast<unsigned long long>(distinct)) * 10});
        return out;
    }
    // Through the operator's import, which replaces the whole tree: one board at a time.
    void Put(const std::string& board, const std::vector<Entry>& entries) {
        Json tree = Json::object();
        for (const auto& e : entries) tree["boards"][board][e.key] = {{"score", e.score}};
        std::ofstream(dir.Path() + "/tree.json") << tree.dump();
        ASSERT_EQ(RunServerCommand({"--database", server->Database(), "--rules", dir.Path() + "/rules.json", "admin",
                                    "import", dir.Path() + "/tree.json"}),
                  0);
        client.emplace(server->Port());  // a fresh connection: one left silent so long is closed
    }
    Json Rank(const std::string& board, const std::string& of) {
        Reply r = client->Send("GET", "/boards/" + board + ".json?orderBy=%22score%22&rankOf=" + of);
        EXPECT_EQ(r.status, 200) << of << " " << r.body;
        return r.json();
    }
    // Entries after (score, key) in ascending (score, key) order; without a key, a higher score.
    static std::uint64_t BruteAbove(const std::vector<Entry>& board, long long score, const std::string* key) {
        return static_cast<std::uint64_t>(std::count_if(board.begin(), board.end(), [&](const Entry& e) {
            return e.score > score || (key && e.score == score && e.key > *key);
        }));
    }

    // Every probe: exact up to the exact ranks (and flagged so); beyond them within a thousandth
    // of the board, or exact when the answer says so.
    void CheckBoard(const std::string& name, std::vector<Entry> board) {
        Put(name, board);
        std::sort(board.begin(), board.end(),
                  [](const Entry& a, const Entry& b) { return std::tie(a.score, a.key) > std::tie(b.score, b.key); });
        std::vector<std::size_t> at = {0, 1, 9998, 9999, 10000, 10001, board.size() / 2, board.size() - 1};
        struct Probe {
            long long score;
            std::optional<std::string> key;
        };
        std::vector<Probe> probes = {{-5, std::nullopt}, {1LL << 40, std::nullopt}, {15, std::nullopt}};
        for (std::size_t i : at)
            if (i < board.size()) {
                probes.push_back({board[i].score, board[i].key});
                probes.push_back({board[i].score, std::nullopt});
                probes.push_back({board[i].score + 5, std::nullopt});  // between two scores
            }
        for (const auto& p : probes) {
            std::string of = std::to_string(p.score) + (p.key ? ",%22" + *p.key + "%22" : "");
            Json answer = Rank(name, of);
            const std::uint64_t want = BruteAbove(board, p.score, p.key ? &*p.key : nullptr);
            ASSERT_TRUE(answer.is_object()) << of;
            EXPECT_EQ(answer["total"], board.size()) << name << " " << of;
            if (want <= 10000) {
                EXPECT_EQ(answer["above"], want) << name << " " << of;
                EXPECT_EQ(answer["exact"], true) << name << " " << of;
            } else if (answer["exact"] == true) {
                EXPECT_EQ(answer["above"], want) << name << " " << of;
            } else {
                EXPECT_NEAR(answer["above"].get<double>(), static_cast<double>(want), board.size() / 1000.0)
                    << name << " " << of;
            }
        }
    }

    TempDir dir;
    std::optional<ServerProcess> server;
    std::optional<HttpClient> client;
};

TEST_F(RankQueryTest, CountsMatchEveryEntryCountedByHand) {
    CheckBoard("none", {});
    CheckBoard("one", {{"solo", 120}});
    CheckBoard("thousand", MakeBoard(1000));
    CheckBoard("large", MakeBoard(100000));
}

// The top ranks follow a write at once; the total of a board past the exact ranks follows once
// the board's summary has been made anew, on the server's own thread.
TEST_F(RankQueryTest, FollowsWritesAtOnceAtTheTopAndSoonForTheTotal) {
    std::vector<Entry> board = MakeBoard(30000);
    Put("b", board);
    const long long top = std::max_element(board.begin(), board.end(), [](const Entry& a, const Entry& b) {
                              return a.score < b.score;
                          })->score;
    EXPECT_EQ(Rank("b", std::to_string(top))["above"], 0);
    ASSERT_EQ(client->Send("PUT", "/boards/b/zz.json", R"({"score":)" + std::to_string(top + 1) + "}").status, 200);
    ASSERT_EQ(client->Send("PUT", "/boards/b/zy.json", R"({"score":)" + std::to_string(top) + "}").status, 200);
    // The new higher score, and on the tie every key after "p": the board's own and "zy".
    const auto tied = std::count_if(board.begin(), board.end(), [&](const Entry& e) { return e.score == top; });
    const std::string of = std::to_string(top) + ",%22p%22";
    EXPECT_EQ(Rank("b", of)["above"], 1 + tied + 1);
    Json after;
    for (int i = 0; i < 200 && !(after = Rank("b", of))["exact"].get<bool>(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(after["exact"], true);
    EXPECT_EQ(after["total"], board.size() + 2);
    EXPECT_EQ(after["above"], 1 + tied + 1);
    ASSERT_EQ(client->Send("DELETE", "/boards/b/zz.json").status, 200);
    EXPECT_EQ(Rank("b", std::to_string(top))["above"], 0);
}

TEST_F(RankQueryTest, RefusedLikeTheReadsTheyStandFor) {
    const struct {
        const char* target;
        int status;
        const char* says;
    } cases[] = {
        {"/closed.json?orderBy=%22score%22&rankOf=5", 401, "Permission denied"},
        {"/plain.json?orderBy=%22score%22&rankOf=5", 400, "Index not defined"},
        {"/boards/x.json?rankOf=5", 400, "rankOf needs orderBy"},
        {"/boards/x.json?orderBy=%22$key%22&rankOf=5", 400, "rankOf needs orderBy"},
        {"/boards/x.json?orderBy=%22score%22&rankOf=5&limitToLast=3", 400, "cannot be combined"},
        {"/boards/x.json?orderBy=%22score%22&rankOf={}", 400, "rankOf must be a valid JSON value"},
        {"/boards/x.json?orderBy=%22score%22&rankOf=5,7", 400, "rankOf must be a valid JSON value"},
    };
    for (const auto& c : cases) {
        Reply r = client->Send("GET", c.target);
        EXPECT_EQ(r.status, c.status) << c.target << " " << r.body;
        EXPECT_NE(r.body.find(c.says), std::string::npos) << c.target << " " << r.body;
    }
}

}  // namespace
}  // namespace vstest
