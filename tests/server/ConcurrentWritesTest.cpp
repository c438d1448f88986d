// Many writers at once, through two server processes on one database: every acknowledged write
// is there afterwards, shared counters add up (server increments and ETag read-modify-writes),
// the rules and the score index hold, and both processes answer the same top of the board.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

using Ordered = nlohmann::ordered_json;

const char* kRules = R"json({"rules": {
  "board": {".read": true, ".indexOn": "score",
            "$id": {".write": true, ".validate": "newData.hasChildren(['score', 'writer'])"}},
  "counter": {".read": true, ".write": true, ".validate": "newData.isNumber()"},
  "etagged": {".read": true, ".write": true, ".validate": "newData.isNumber()"}
}})json";

constexpr int kWriters = 16;
constexpr int kRounds = 20;

struct Tally {
    int entries = 0, increments = 0, etagWins = 0, refused = 0;
    std::vector<std::string> failures;
};

void Writer(std::uint16_t port, int writer, Tally& tally) {
    HttpClient client(port);
    auto fail = [&](const std::string& what, const Reply& r) {
        tally.failures.push_back(what + " -> " + std::to_string(r.status) + " " + r.body);
    };
    for (int round = 0; round < kRounds; ++round) {
        const std::string id = "w" + std::to_string(writer) + "r" + std::to_string(round);
        const int score = writer * 1000 + round;
        Reply put = client.Send("PUT", "/board/" + id + ".json", Json{{"score", score}, {"writer", writer}}.dump());
        put.status == 200 ? ++tally.entries : (fail("PUT " + id, put), 0);
        // The rules hold for every writer: an entry without its writer is refused.
        Reply bad = client.Send("PUT", "/board/" + id + "x.json", Json{{"score", score}}.dump());
        bad.status == 401 ? ++tally.refused : (fail("invalid PUT " + id, bad), 0);
        // Everyone replaces one entry too: each of those writes is acknowledged.
        Reply hot = client.Send("PUT", "/board/hot.json", Json{{"score", -1}, {"writer", writer}}.dump());
        hot.status == 200 ? 0 : (fail("PUT hot", hot), 0);
        Reply inc = client.Send("PUT", "/counter.json", R"({".sv":{"increment":1}})");
        inc.status == 200 ? ++tally.increments : (fail("increment", inc), 0);
        // Read, add one, write only if nobody wrote in between; a 412 means read again.
        for (int attempt = 0; attempt < 200; ++attempt) {
            Reply now = client.Send("GET", "/etagged.json", "", {{"x-veltrane-etag", "true"}});
            if (now.status != 200) {
                fail("etag read", now);
                break;
            }
            const std::int64_t value = now.json().is_number() ? now.json().get<std::int64_t>() : 0;
            Reply w =
                client.Send("PUT", "/etagged.json", std::to_string(value + 1), {{"if-match", now.headers["etag"]}});
            if (w.status == 200) {
                ++tally.etagWins;
                break;
            }
            if (w.status != 412) {
                fail("etag write", w);
                break;
            }
        }
    }
}

TEST(ConcurrentWritesTest, ManyWritersThroughTwoProcessesLoseNothing) {
    TempDir dir;
    std::ofstream(dir.Path() + "/rules.json") << kRules;
    // One address writes for every player here, so the per-address write limit is off.
    std::ofstream(dir.Path() + "/server.conf") << "access_log = false\nwrites_per_second = 0\n";
    const std::vector<std::string> args{"--rules", dir.Path() + "/rules.json", "--config", dir.Path() + "/server.conf"};
    ServerProcess first(args, dir.Path());
    ServerProcess second(args, dir.Path());  // the same data folder: the same database
    ASSERT_EQ(first.Database(), second.Database());

    // Both processes keep an answer for the top of the board before the writes start.
    const std::string top = "/board.json?orderBy=%22score%22&limitToLast=10";
    for (auto* s : {&first, &second}) ASSERT_EQ(HttpClient(s->Port()).Send("GET", top).status, 200);

    std::vector<Tally> tallies(kWriters);
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w)
        threads.emplace_back(Writer, (w % 2 ? second : first).Port(), w, std::ref(tallies[w]));
    for (auto& t : threads) t.join();

    Tally total;
    for (const auto& t : tallies) {
        total.entries += t.entries;
        total.increments += t.increments;
        total.etagWins += t.etagWins;
        total.refused += t.refused;
        total.failures.insert(total.failures.end(), t.failures.begin(), t.failures.end());
    }
    for (const auto& f : total.failures) ADD_FAILURE() << f;
    if (!total.failures.empty()) ADD_FAILURE() << first.Stderr();
    const int all = kWriters * kRounds;
    EXPECT_EQ(total.entries, all);
    EXPECT_EQ(total.refused, all);
    EXPECT_EQ(total.etagWins, all);

    for (auto* s : {&first, &second}) {
        HttpClient client(s->Port());
        EXPECT_EQ(client.Send("GET", "/counter.json").json(), Json(total.increments));
        EXPECT_EQ(client.Send("GET", "/etagged.json").json(), Json(total.etagWins));
        Json board = client.Send("GET", "/board.json").json();
        ASSERT_EQ(board.size(), static_cast<std::size_t>(all) + 1) << "process " << s->Pid();
        for (int w = 0; w < kWriters; ++w)
            for (int r = 0; r < kRounds; ++r)
                EXPECT_EQ(board["w" + std::to_string(w) + "r" + std::to_string(r)]["score"], w * 1000 + r);
        // The index saw every write: the top ten are the last writer's last rounds, in order.
        Reply r = client.Send("GET", top);
        Ordered topTen = Ordered::parse(r.body, nullptr, false);
        std::vector<std::string> keys, expected;
        for (auto it = topTen.begin(); it != topTen.end(); ++it) keys.push_back(it.key());
        for (int round = kRounds - 10; round < kRounds; ++round)
            expected.push_back("w" + std::to_string(kWriters - 1) + "r" + std::to_string(round));
        EXPECT_EQ(keys, expected) << r.body;
    }
}

// Two writes whose rules each read what the other writes ("not both on") never both go through:
// a write that reads beyond what it writes holds that too, so neither acts on a stale look.
TEST(ConcurrentWritesTest, RulesThatReadEachOthersPathsNeverBothPass) {
    TempDir dir;
    std::ofstream(dir.Path() + "/rules.json") << R"json({"rules": {
      "a": {".read": true, ".write": "newData.val() !== true || root.child('b').val() !== true"},
      "b": {".read": true, ".write": "newData.val() !== true || root.child('a').val() !== true"}
    }})json";
    std::ofstream(dir.Path() + "/server.conf") << "access_log = false\nwrites_per_second = 0\n";
    ServerProcess server({"--rules", dir.Path() + "/rules.json", "--config", dir.Path() + "/server.conf"});
    HttpClient reset(server.Port()), left(server.Port()), right(server.Port());
    int bothOn = 0, noneOn = 0;
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(reset.Send("DELETE", "/a.json").status, 200);
        ASSERT_EQ(reset.Send("DELETE", "/b.json").status, 200);
        std::atomic<int> ready{0};
        auto turnOn = [&](HttpClient& c, const char* path) {
            ++ready;
            while (ready < 2) std::this_thread::yield();
            return c.Send("PUT", path, "true").status;
        };
        int a = 0, b = 0;
        std::thread t([&] { a = turnOn(left, "/a.json"); });
        b = turnOn(right, "/b.json");
        t.join();
        ASSERT_TRUE((a == 200 || a == 401) && (b == 200 || b == 401)) << a << " " << b;
        bothOn += a == 200 && b == 200;
        noneOn += a != 200 && b != 200;
    }
    EXPECT_EQ(bothOn, 0) << "both writes passed rules that allow one";
    EXPECT_EQ(noneOn, 0) << "one of the two writes must pass";
}

}  // namespace
}  // namespace vstest
