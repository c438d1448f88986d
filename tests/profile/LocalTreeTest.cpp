// The database tree of the local backend: writes, reads, the ordered query, bad paths and a
// damaged database file.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "profile/cloud/LocalCloudBackend.h"
#include "runtime/headless/TestWorld.h"
#include "tests/profile/CloudTestSupport.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane::cloud {
namespace {

using nlohmann::json;
using namespace veltrane::cloud::testing;

// Writes values into the local database tree, reads them back through a real LocalCloudBackend,
// and compares the JSON. Each test builds references from the current backend, sends them through
// the SetValue, SetJson or Get helpers, and checks the request status, the value or both. The
// stored state lives in a database file in the data folder of tw, so replacing the backend object
// plays the part of a restart. The later tests close the backend, put something else in the file's
// place or lock it, and then open a new one.
class LocalTreeTest : public ::testing::Test {
protected:
    rt::TestWorld tw;
    // Declared after tw because the initializer calls Open(), which needs tw.Data(). Members are
    // destroyed in reverse order, so the backend also goes before the folder it works in.
    std::unique_ptr<LocalCloudBackend> backend = Open();

    // Gives each backend its own queue but the same folder, so whatever a second backend can read
    // must have come from the file.
    std::unique_ptr<LocalCloudBackend> Open() {
        return std::make_unique<LocalCloudBackend>(std::make_shared<MainLoopQueue>(), tw.Data());
    }
    // Drops the request status, so tests that need to know whether the read itself completed call
    // Get directly.
    json Value(const DatabaseReference& ref) { return Get(*backend, ref).value.value; }
    // Appends one segment at a time to the root; an empty list gives the root itself. It
    // dereferences backend, so it must not be called between backend.reset() and the next Open().
    DatabaseReference Path(std::initializer_list<const char*> segments) {
        DatabaseReference r = backend->Root();
        for (const char* s : segments) r = r.Child(s);
        return r;
    }
};

TEST_F(LocalTreeTest, SetAndGetKeepTypesAndPersist) {
    ASSERT_TRUE(SetValue(*backend, Path({"users", "u1", "displayName"}), "Ann").Completed());
    ASSERT_TRUE(
        SetJson(*backend, Path({"version"}), json{{"android", "1.2.3"}, {"build", 42}, {"beta", false}}).Completed());

    auto users = Get(*backend, Path({"users"}));
    ASSERT_TRUE(users.Completed());
    EXPECT_EQ(users.value.key, "users");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(users.value.value, (json{{"u1", {{"displayName", "Ann"}}}}));
    ASSERT_EQ(users.value.children.size(), 1u);
    EXPECT_EQ(users.value.children[0].Child("displayName")->value, "Ann");

    // The new backend is built before the assignment destroys the old one, so both exist for a
    // moment. Tests that tamper with the file call reset() first instead.
    backend = Open();  // a restart
    EXPECT_EQ(Value(Path({"version", "build"})), 42);
    EXPECT_EQ(Value(Path({"version", "beta"})), false);
    EXPECT_EQ(Value(Path({"users", "u1", "displayName"})), "Ann");
    // Reading a path that holds nothing is a completed request with an empty snapshot, not a
    // failure, and the snapshot still carries the last segment as its key.
    auto absent = Get(*backend, Path({"nothing", "here"}));
    EXPECT_TRUE(absent.Completed());
    EXPECT_FALSE(absent.value.Exists());
    EXPECT_EQ(absent.value.key, "here");
}

TEST_F(LocalTreeTest, SetJsonReplacesTheWholeSubtree) {
    const auto entry = Path({"leaderBoardEasyNew", "u1"});
    SetJson(*backend, entry, json::parse(R"({"userID":"u1","scoreTime":"t","displayName":"Ann","score":50})"));
    // A sibling of the entry under test: it must keep its 7 when the entry beside it is replaced.
    SetJson(*backend, Path({"leaderBoardEasyNew", "u2"}), json{{"score", 7}});
    // A member written as null is absent; members not written are gone.
    SetJson(*backend, entry, json::parse(R"({"userID":"u1","displayName":null,"score":60})"));
    EXPECT_EQ(Value(entry), json::parse(R"({"userID":"u1","score":60})"));
    EXPECT_EQ(Value(Path({"leaderBoardEasyNew", "u2", "score"})), 7);

    // A plain value gives way to children and back; null removes.
    SetValue(*backend, Path({"a"}), "leaf");
    // Writing below a leaf turns the leaf into an object, so "leaf" disappears and a becomes
    // {"b":1}. The next write goes the other way and drops b.
    SetJson(*backend, Path({"a", "b"}), 1);
    EXPECT_EQ(Value(Path({"a"})), (json{{"b", 1}}));
    SetValue(*backend, Path({"a"}), "leaf again");
    EXPECT_EQ(Value(Path({"a"})), "leaf again");
    SetJson(*backend, Path({"a"}), nullptr);
    EXPECT_TRUE(Value(Path({"a"})).is_null());

    // Arrays are stored as objects keyed by position; the root holds everything.
    SetJson(*backend, Path({"list"}), json::array({"x", "y"}));
    EXPECT_EQ(Value(Path({"list"})), (json{{"0", "x"}, {"1", "y"}}));
    // Writing at the root replaces the whole tree, so the entries stored earlier in this test are
    // gone too.
    SetJson(*backend, backend->Root(), json{{"only", true}});
    EXPECT_EQ(Value(backend->Root()), (json{{"only", true}}));
}

TEST_F(LocalTreeTest, OrderedQuerySortsByChildThenKeyAndKeepsTheLastN) {
    const auto board = Path({"board"});
    SetJson(*backend, board, json::parse(R"({
        "a": {"score": 5}, "b": {"score": 3}, "c": {"name": "no score"}, "d": {"score": 5},
        "e": {"score": "text"}, "f": {"score": true}, "g": {"score": 10}, "h": "plain", "i": {"score": -2}})"));
    // Returns the child keys in the order the query delivers them, after checking that the request
    // completed.
    auto keys = [&](size_t n) {
        auto r = Get(*backend, OrderByChildLimitToLast(board, "score", n));
        EXPECT_TRUE(r.Completed());
        std::vector<std::string> out;
        for (const auto& c : r.value.children) out.push_back(c.key);
        return out;
    };
    // Without the child first (by key), then booleans, numbers by value, texts; ties by key.
    EXPECT_EQ(keys(100), (std::vector<std::string>{"c", "h", "f", "i", "b", "a", "d", "g", "e"}));
    // The limit cuts from the front of the ascending order: of the nine keys above, the last four
    // are a and d (5 each), g (10) and e (a text). The result stays ascending.
    EXPECT_EQ(keys(4), (std::vector<std::string>{"a", "d", "g", "e"}));
    EXPECT_TRUE(keys(0).empty());

    auto top = Get(*backend, OrderByChildLimitToLast(board, "score", 2));
    EXPECT_EQ(top.value.key, "board");
    // The last two are g and e, so the first child is g with its 10.
    EXPECT_EQ(top.value.children[0].Child("score")->value, 10);
    auto none = Get(*backend, OrderByChildLimitToLast(Path({"empty"}), "score", 5));
    EXPECT_TRUE(none.Completed());
    EXPECT_FALSE(none.value.Exists());
}

// A rank counts the children after a score in the same order: higher values, and on a tie the
// later keys; texts sort above every number, as in the query.
TEST_F(LocalTreeTest, RankCountsTheChildrenAfterAScoreInTheQuerysOrder) {
    veltrane::testlog::ExpectLoggedError("Cloud request rank rejected");
    backend->standsForAService = true;
    const auto board = Path({"board"});
    SetJson(*backend, board, json::parse(R"({
        "a": {"score": 5}, "b": {"score": 3}, "c": {"name": "no score"}, "d": {"score": 5},
        "e": {"score": "text"}, "f": {"score": true}, "g": {"score": 10}, "h": "plain", "i": {"score": -2}})"));
    const struct {
        std::int64_t score;
        const char* key;
        std::uint64_t above;
    } cases[] = {{5, "a", 3}, {5, "d", 2}, {5, "0", 4}, {10, "g", 1}, {11, "x", 1}, {-3, "z", 6}};
    for (const auto& c : cases) {
        auto r = Await<BoardRank>(*backend, [&](auto done) {
            backend->GetRank(OrderByChildLimitToLast(board, "score", 1), c.score, c.key, done);
        });
        ASSERT_TRUE(r.Completed()) << r.error;
        EXPECT_EQ(r.value.above, c.above) << c.score << " " << c.key;
        EXPECT_EQ(r.value.total, 9u);
    }
    auto empty = Await<BoardRank>(*backend, [&](auto done) {
        backend->GetRank(OrderByChildLimitToLast(Path({"none"}), "score", 1), 5, "a", done);
    });
    EXPECT_EQ(empty.value.Place(), 1u);
    EXPECT_EQ(empty.value.total, 0u);
    auto hostile = Await<BoardRank>(
        *backend, [&](auto done) { backend->GetRank(OrderByChildLimitToLast(board, "score", 1), 5, "../x", done); });
    EXPECT_FALSE(hostile.Completed());
    // Offline, the boards are this device's alone: no rank.
    backend->standsForAService = false;
    auto offline = Await<BoardRank>(
        *backend, [&](auto done) { backend->GetRank(OrderByChildLimitToLast(board, "score", 1), 5, "a", done); });
    EXPECT_FALSE(offline.Completed());
}

TEST(BoardRank, TheShareIsRoundedUpAndOnlyARankIsTakenFromTheService) {
    const struct {
        std::uint64_t above, total;
        int percent;
    } shares[] = {{0, 1, 100}, {0, 48210, 1}, {1233, 48210, 3}, {1205, 48210, 3}, {48209, 48210, 100}, {0, 0, 100}};
    for (const auto& s : shares) EXPECT_EQ((BoardRank{s.above, s.total, true}.TopPercent()), s.percent) << s.above;

    EXPECT_TRUE(BoardRank::FromJson(json::parse(R"({"above":3,"total":9,"exact":false})")));
    EXPECT_TRUE(BoardRank::FromJson(json::parse(R"({"above":0,"total":0})")));
    for (const char* bad :
         {R"({"above":10,"total":9})", R"({"above":-1,"total":9})", R"({"above":1.5,"total":9})",
          R"({"above":"1","total":9})", R"({"total":9})", R"({"above":1,"total":9,"exact":1})", "[1,9]", "null"})
        EXPECT_FALSE(BoardRank::FromJson(json::parse(bad))) << bad;
}

TEST_F(LocalTreeTest, HostilePathSegmentsAreRejectedAndTouchNothing) {
    veltrane::testlog::ExpectLoggedError("Cloud request");
    SetValue(*backend, Path({"users", "x", "displayName"}), "kept");
    const std::string hostile[] = {
        "",        "x/displayName", ".",  "..",        "a.b",  "#",
        "$x",      "[0]",           "a]", "tab\there", "\x7f", std::string(kMaxSegmentBytes + 1, 'a'),
        "\xff\xfe"};
    for (const auto& seg : hostile) {
        SCOPED_TRACE(seg);
        const auto ref = backend->Root().Child("users").Child(seg);
        EXPECT_FALSE(ref.Valid());
        EXPECT_FALSE(ref.Child("displayName").Valid());
        EXPECT_EQ(SetValue(*backend, ref, "overwritten").status, RequestStatus::Failed);
        EXPECT_EQ(SetValue(*backend, ref.Child("displayName"), "overwritten").status, RequestStatus::Failed);
        EXPECT_EQ(Get(*backend, ref).status, RequestStatus::Failed);
        EXPECT_EQ(Get(*backend, OrderByChildLimitToLast(Path({"users"}), seg, 3)).status, RequestStatus::Failed);
        // Keys inside a written value are held to the same rule.
        EXPECT_EQ(SetJson(*backend, Path({"users"}), json{{seg, "v"}}).status, RequestStatus::Failed);
    }
    EXPECT_EQ(Value(Path({"users"})), (json{{"x", {{"displayName", "kept"}}}}));
    EXPECT_TRUE(backend->Root().Child(std::string(kMaxSegmentBytes, 'a')).Valid());
    EXPECT_TRUE(backend->Root().Child("n\xc3\xa4me-_~ 1").Valid());
    EXPECT_TRUE(tw.LogContains("rejected"));

    auto malformed =
        Await<Nothing>(*backend, [&](auto done) { backend->SetJsonText(Path({"users"}), "{\"a\":", done); });
    EXPECT_EQ(malformed.status, RequestStatus::Failed);
    json deep = 1;
    for (int i = 0; i < 40; ++i) deep = json{{"d", deep}};
    EXPECT_EQ(SetJson(*backend, Path({"deep"}), deep).status, RequestStatus::Failed);
    EXPECT_EQ(Value(Path({"users", "x", "displayName"})), "kept");
}

TEST_F(LocalTreeTest, DamagedDatabaseIsSetAsideAndAFreshOneUsed) {
    veltrane::testlog::ExpectLoggedError("cloud.sqlite");
    SetValue(*backend, Path({"version", "android"}), "1.0");
    backend.reset();
    const std::string garbage(4096, 'Z');
    ASSERT_TRUE(tw.Data().Write(LocalCloudBackend::databaseFileName, garbage));

    backend = Open();
    EXPECT_TRUE(tw.LogContains("Local database /cloud.sqlite is damaged"));
    ASSERT_EQ(tw.Data().DamagedCopies("/cloud.sqlite").size(), 1u);
    EXPECT_EQ(tw.Data().Read(tw.Data().DamagedCopies("/cloud.sqlite")[0]), garbage);
    EXPECT_TRUE(Await<Nothing>(*backend, [&](auto done) { backend->CheckReady(done); }).Completed());
    EXPECT_TRUE(Value(Path({"version"})).is_null());
    EXPECT_TRUE(SetValue(*backend, Path({"version", "android"}), "1.1").Completed());
    EXPECT_EQ(Value(Path({"version", "android"})), "1.1");
}

TEST_F(LocalTreeTest, APipeInPlaceOfTheDatabaseIsSetAsideNotOpened) {
    veltrane::testlog::ExpectLoggedError("cloud.sqlite");
    backend.reset();
    tw.Data().Remove(LocalCloudBackend::databaseFileName);
    ASSERT_EQ(::mkfifo(tw.Data().FullPath(LocalCloudBackend::databaseFileName).c_str(), 0600), 0);
    backend = Open();
    EXPECT_EQ(tw.Data().DamagedCopies(LocalCloudBackend::databaseFileName).size(), 1u);
    EXPECT_TRUE(SetValue(*backend, Path({"version", "android"}), "1.1").Completed());
}

TEST_F(LocalTreeTest, BusyDatabaseIsWaitedForNeverThrownAway) {
    veltrane::testlog::ExpectLoggedError("database is locked");
    SetValue(*backend, Path({"version", "android"}), "1.0");
    backend.reset();
    // Another process holds the database in a write transaction.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(tw.Data().FullPath(LocalCloudBackend::databaseFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    backend = std::make_unique<LocalCloudBackend>(std::make_shared<MainLoopQueue>(), tw.Data(), 50);
    EXPECT_FALSE(tw.LogContains("is damaged"));
    EXPECT_TRUE(tw.Data().DamagedCopies(LocalCloudBackend::databaseFileName).empty());
    EXPECT_FALSE(Await<Nothing>(*backend, [&](auto done) { backend->CheckReady(done); }).Completed());
    EXPECT_TRUE(tw.LogContains("it is kept and tried again later"));

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_TRUE(Await<Nothing>(*backend, [&](auto done) { backend->CheckReady(done); }).Completed());
    EXPECT_EQ(Value(Path({"version", "android"})), "1.0");
}

}  // namespace
}  // namespace veltrane::cloud
