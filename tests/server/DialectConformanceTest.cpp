// The database dialect over real HTTP: each method, query parameter, ordering case and error,
// run against a server with open test rules (and, in the PostgreSQL run, the shared store).
#include <gtest/gtest.h>

#include <fstream>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

using Ordered = nlohmann::ordered_json;

// The index lists sit on wildcards: a location one key below `open`, such as /open/s, gets
// `score`, `.value` and `dims/h`, and one two keys below, such as /open/nested/g1, gets `score`.
// /open itself has none, which the error test relies on.
const char* kTestRules = R"({"rules": {
  "open": {".read": true, ".write": true,
           "$set": {".indexOn": ["score", ".value", "dims/h"], "$group": {".indexOn": "score"}}},
  "closed": {".read": false}
}})";

// GoogleTest builds a new fixture object for each TEST_F, so a test gets its own directory, server
// process and client. Within a test the requests go out one after another and share one tree, so a
// check can depend on the writes above it and rows cannot be reordered freely.
class DialectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stream is a temporary that dies at the semicolon, which flushes and closes the file.
        // The server started on the next line is therefore handed a complete rules file.
        std::ofstream(dir.Path() + "/rules.json") << kTestRules;
        server.emplace(std::vector<std::string>{"--rules", dir.Path() + "/rules.json"});
        client.emplace(server->Port());
    }

    Reply Do(const std::string& method, const std::string& target, const std::string& body = "",
             const std::map<std::string, std::string>& headers = {}) {
        return client->Send(method, target, body, headers);
    }
    // Returns the whole parsed answer, not just its keys. ordered_json keeps members in the order
    // of the text, while plain nlohmann::json sorts them by name and would hide what the ordering
    // tests check.
    Ordered Keys(const std::string& target) {
        Reply r = Do("GET", target);
        EXPECT_EQ(r.status, 200) << target << " " << r.body;
        return Ordered::parse(r.body, nullptr, false);
    }
    static std::vector<std::string> KeyList(const Ordered& o) {
        std::vector<std::string> out;
        for (auto it = o.begin(); it != o.end(); ++it) out.push_back(it.key());
        return out;
    }

    // Members are destroyed in reverse order, so keep `dir` above `server`: the directory with the
    // rules file then outlives the process that was pointed into it.
    TempDir dir;
    std::optional<ServerProcess> server;
    std::optional<HttpClient> client;
};

// One request with the answer it must get. An empty `expect` means that the body must be empty,
// which is not the same as the JSON answer "null".
struct Case {
    const char* method;
    const char* target;
    const char* body;
    int status;
    const char* expect;  // JSON the answer must equal, or "~text" the body must contain
};

void Check(HttpClient& c, const Case& k) {
    Reply r = c.Send(k.method, k.target, k.body);
    EXPECT_EQ(r.status, k.status) << k.method << " " << k.target << " " << k.body << " -> " << r.body;
    std::string expect = k.expect;
    if (expect.empty()) {
        EXPECT_TRUE(r.body.empty()) << k.target;
    } else if (expect[0] == '~') {
        EXPECT_NE(r.body.find(expect.substr(1)), std::string::npos) << k.method << " " << k.target << " -> " << r.body;
    } else {
        // Both sides are compared as parsed values, so spacing does not count, and neither does
        // 1.0 against 1, which nlohmann::json treats as equal.
        EXPECT_EQ(r.json(), Json::parse(expect)) << k.method << " " << k.target << " " << k.body;
    }
}

TEST_F(DialectTest, MethodsReadWriteMergeAndDelete) {
    // A PUT of empty objects answers null, the value as stored, while a PATCH echoes its body,
    // nulls included. Integer keys become an array when enough slots are filled: 0 and 2 fill two
    // of three, so the gap turns into null, but 0 and 7 fill two of eight and stay an object.
    const Case cases[] = {
        {"GET", "/open.json", "", 200, "null"},
        {"PUT", "/open/a.json", "1", 200, "1"},
        {"GET", "/open/a.json", "", 200, "1"},
        {"PUT", "/open/a/.json", "2", 200, "2"},  // a slash before the suffix is the same place
        {"PATCH", "/open.json", R"({"b/c":5,"d":"x"})", 200, R"({"b/c":5,"d":"x"})"},
        {"GET", "/open.json", "", 200, R"({"a":2,"b":{"c":5},"d":"x"})"},
        {"PATCH", "/open.json", R"({"d":null,"b":{"z":1}})", 200, R"({"d":null,"b":{"z":1}})"},
        {"GET", "/open.json", "", 200, R"({"a":2,"b":{"z":1}})"},   // an object member replaces its child
        {"PUT", "/open/b.json", R"({"k":{"l":{}}})", 200, "null"},  // empty objects vanish
        {"GET", "/open/b.json", "", 200, "null"},
        {"PUT", "/open/p/q/r.json", "1", 200, "1"},
        {"DELETE", "/open/p/q/r.json", "", 200, "null"},
        {"GET", "/open/p.json", "", 200, "null"},     // emptied ancestors go too
        {"PUT", "/open/a/deep.json", "3", 200, "3"},  // a primitive on the way becomes an object
        {"GET", "/open/a.json", "", 200, R"({"deep":3})"},
        {"PUT", "/open/n.json", "1.0", 200, "1.0"},
        {"PUT", "/open/n.json", "-12345678901", 200, "-12345678901"},
        {"PUT", "/open/u.json", "\"caf\\u00e9 \\ud83d\\ude00\"", 200, "\"caf\\u00e9 \\ud83d\\ude00\""},
        {"PUT", "/open/a%20b.json", "true", 200, "true"},
        {"GET", "/open/a%20b.json", "", 200, "true"},
        {"PUT", "/open/arr.json", R"(["x","y"])", 200, R"(["x","y"])"},
        {"PUT", "/open/sparse.json", R"({"0":"a","2":"c"})", 200, R"(["a",null,"c"])"},
        {"PUT", "/open/holes.json", R"({"0":"a","7":"c"})", 200, R"({"0":"a","7":"c"})"},
        {"PUT", "/open/n.json", "null", 200, "null"},
        {"GET", "/open/n.json", "", 200, "null"},
        {"PATCH", "/open.json", "{}", 200, "{}"},
        {"PUT", "/open/a.json?print=silent", "5", 204, ""},
        {"GET", "/open/a.json?print=silent", "", 204, ""},
        {"GET", "/open/a.json?print=pretty", "", 200, "5"},
        {"DELETE", "/open/a.json?print=silent", "", 204, ""},
    };
    for (const auto& k : cases) Check(*client, k);
}

TEST_F(DialectTest, PushIdsAreTimeOrderedAndOverrideRunsOtherMethods) {
    Reply first = Do("POST", "/open/list.json", "\"one\"");
    Reply second = Do("POST", "/open/list.json", R"({"v":2})");
    ASSERT_EQ(first.status, 200);
    std::string a = first.json()["name"], b = second.json()["name"];
    EXPECT_EQ(a.size(), 20u);
    EXPECT_EQ(a[0], '-');
    EXPECT_LT(a, b);
    EXPECT_EQ(Do("GET", "/open/list.json").json(), Json({{a, "one"}, {b, {{"v", 2}}}}));

    EXPECT_EQ(Do("POST", "/open/list.json", "", {{"X-HTTP-Method-Override", "DELETE"}}).json(), Json());
    EXPECT_EQ(Do("GET", "/open/list.json").json(), Json());
    // The query parameter works like the header. As a PATCH the body merges into /open and puts 1
    // at /open/m; as a plain POST it would land under a generated id.
    EXPECT_EQ(Do("POST", "/open.json?x-http-method-override=PATCH", R"({"m":1})").status, 200);
    EXPECT_EQ(Do("GET", "/open/m.json").json(), Json(1));
}

TEST_F(DialectTest, PrettyAndShallowOutput) {
    Do("PUT", "/open.json", R"({"a":{"b":1},"c":"d"})");
    Reply pretty = Do("GET", "/open.json?print=pretty");
    EXPECT_NE(pretty.body.find("\n  \"a\" : {"), std::string::npos) << pretty.body;
    // Shallow output puts true for each child, whether an object like `a` or a string like `c`. A
    // primitive at the requested place itself comes back unchanged.
    EXPECT_EQ(Do("GET", "/open.json?shallow=true").json(), Json({{"a", true}, {"c", true}}));
    EXPECT_EQ(Do("GET", "/open/c.json?shallow=true").json(), Json("d"));
    Reply r = Do("GET", "/open.json");
    EXPECT_EQ(r.headers["content-type"], "application/json; charset=utf-8");
    EXPECT_EQ(r.headers["cache-control"], "no-cache");
    EXPECT_EQ(r.headers["access-control-allow-origin"], "*");
}

TEST_F(DialectTest, OrderingByChildValueAndKey) {
    // Every rank of the value order, ties broken by the key order (integer-like keys first).
    Do("PUT", "/open/s.json", R"({
        "a": {"score": "x"}, "b": {"score": 2}, "c": {"score": true}, "d": {"score": false},
        "e": {"other": 1}, "f": {"score": {"n": 1}}, "g": {"score": 1.5}, "h": {"score": 2},
        "10": {"score": 2}, "9": {"score": 2}})");
    using V = std::vector<std::string>;
    // `e` has no score and ranks as null, before false, true, 1.5, the four entries with 2, the
    // string and the object. A bound's second part cuts inside a tie: startAt=2,"b" drops 9 and
    // 10, which also score 2 but sort before b. limitToLast takes from the end yet still answers
    // in ascending order.
    const std::pair<const char*, V> cases[] = {
        {"orderBy=%22score%22", {"e", "d", "c", "g", "9", "10", "b", "h", "a", "f"}},
        {"orderBy=%22score%22&limitToLast=3", {"h", "a", "f"}},
        {"orderBy=%22score%22&limitToFirst=2", {"e", "d"}},
        {"orderBy=%22score%22&startAt=2", {"9", "10", "b", "h", "a", "f"}},
        {"orderBy=%22score%22&startAt=2,%22b%22", {"b", "h", "a", "f"}},
        {"orderBy=%22score%22&endAt=2,%2210%22", {"e", "d", "c", "g", "9", "10"}},
        {"orderBy=%22score%22&equalTo=2", {"9", "10", "b", "h"}},
        {"orderBy=%22score%22&startAt=2&endAt=2&limitToLast=2", {"b", "h"}},
        {"orderBy=%22score%22&startAt=%22x%22", {"a", "f"}},
        {"orderBy=%22score%22&endAt=null", {"e"}},
        {"orderBy=%22score%22&startAt=false&endAt=true", {"d", "c"}},
        {"orderBy=%22%24key%22", {"9", "10", "a", "b", "c", "d", "e", "f", "g", "h"}},
        {"orderBy=%22%24key%22&startAt=%22b%22&limitToFirst=2", {"b", "c"}},
        {"orderBy=%22%24key%22&limitToLast=1", {"h"}},
    };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(KeyList(Keys(std::string("/open/s.json?") + query)), expected) << query;

    Do("PUT", "/open/k.json", R"({"b":1,"a":1,"10":1,"9":1,"-1":1,"007":1,"7":1,"2147483648":1,"-2147483649":1})");
    // 7 and 007 are the same number, so the shorter comes first. The two ten-digit keys lie just
    // outside the signed 32-bit range and sort as text after the integers, with '-' before '2'
    // before 'a'.
    EXPECT_EQ(KeyList(Keys("/open/k.json?orderBy=%22%24key%22")),
              (V{"-1", "7", "007", "9", "10", "-2147483649", "2147483648", "a", "b"}));

    Do("PUT", "/open/v.json", R"({"x":3,"y":"s","z":1,"w":{"q":1}})");
    EXPECT_EQ(KeyList(Keys("/open/v.json?orderBy=%22%24value%22")), (V{"z", "x", "y", "w"}));
    Do("PUT", "/open/dims.json", R"({"p":{"dims":{"h":5}},"q":{"dims":{"h":1}},"r":{}})");
    EXPECT_EQ(KeyList(Keys("/open/dims.json?orderBy=%22dims%2Fh%22")), (V{"q", "p"}));
    // An index declared under a wildcard applies to every matching location.
    Do("PUT", "/open/nested.json", R"({"g1":{"a":{"score":3},"b":{"score":1}},"g2":{"c":{"score":2}}})");
    EXPECT_EQ(KeyList(Keys("/open/nested/g1.json?orderBy=%22score%22")), (V{"b", "a"}));
    // This lowers a/score from 3 to 0, below b's 1, so the repeated query must reverse its order;
    // a stale index would still put b first.
    Do("PATCH", "/open/nested/g1.json", R"({"a/score":0})");
    EXPECT_EQ(KeyList(Keys("/open/nested/g1.json?orderBy=%22score%22")), (V{"a", "b"}));
    // An ordered read of nothing answers {} where a plain read answers null, and the raw body is
    // compared to tell them apart.
    EXPECT_EQ(Do("GET", "/open/none.json?orderBy=%22score%22").body, "{}");
}

TEST_F(DialectTest, ErrorsCarryTheDialectsTexts) {
    const Case cases[] = {
        {"GET", "/open.json?orderBy=score", "", 400, "~orderBy must be a valid JSON encoded path"},
        {"GET", "/open.json?limitToFirst=1", "", 400,
         "~orderBy must be defined when other query parameters are defined"},
        {"GET", "/open.json?orderBy=%22height%22", "", 400,
         R"({"error":"Index not defined, add \".indexOn\": \"height\", for path \"/open\", to the rules"})"},
        {"GET", "/open.json?orderBy=%22score%22&limitToFirst=1&limitToLast=1", "", 400, "~limitToFirst"},
        {"GET", "/open.json?orderBy=%22score%22&limitToFirst=-1", "", 400, "~limitToFirst"},
        {"GET", "/open.json?orderBy=%22score%22&startAt=%7B%7D", "", 400, "~startAt"},
        {"GET", "/open.json?shallow=true&orderBy=%22%24key%22", "", 400, "~shallow"},
        {"GET", "/open.json?orderBy=%22%24key%22&startAt=1", "", 400, "~$key"},
        {"PUT", "/open/x.json", "{\"a\":", 400,
         R"({"error":"Invalid data; couldn't parse JSON object, array, or value."})"},
        {"PUT", "/open/x.json", "", 400, "~couldn't parse JSON"},
        {"PUT", "/open/x.json", "NaN", 400, "~couldn't parse JSON"},
        {"PUT", "/open/x.json", "{\"a\":\"\xff\xfe\"}", 400, "~couldn't parse JSON"},
        {"PUT", "/open/x.json", "{\"a.b\":1}", 400,
         "~Invalid data; couldn't parse key beginning at 1:2. Key value can't be empty or contain $ # [ ] / or ."},
        {"PUT", "/open/x.json", "{\"\":1}", 400, "~couldn't parse key"},
        {"PATCH", "/open.json", "[1]", 400,
         "~Invalid data; couldn't parse JSON object. Are you sending a JSON object with valid key names?"},
        {"PATCH", "/open.json", R"({"x/y":5,"x":1})", 400, "~overlap"},
        {"GET", "/open/a.b.json", "", 400, R"({"error":"Invalid path: Invalid token in path"})"},
        {"GET", "/open/a$b.json", "", 400, "~Invalid token in path"},
        {"GET", "/open/%5Bx%5D.json", "", 400, "~Invalid token in path"},
        {"GET", "/open/a%01.json", "", 400, "~Invalid token in path"},
        {"GET", "/open//a.json", "", 400, "~Invalid token in path"},
        {"GET", "/open/%ff.json", "", 400, "~Invalid token in path"},
        {"GET", "/open/%zz.json", "", 400, "~Invalid token in path"},
        {"GET", "/open", "", 400, "~Append .json to your URL to use the REST API."},
        {"HEAD", "/open.json", "", 405, ""},
        {"GET", "/closed.json", "", 401, R"({"error":"Permission denied"})"},
        {"GET", "/elsewhere.json", "", 401, R"({"error":"Permission denied"})"},
        {"PUT", "/elsewhere.json", "1", 401, R"({"error":"Permission denied"})"},
        {"GET", "/open.json?auth=nonsense", "", 401, "~auth token"},
        {"PUT", "/open/x.json", R"({".sv":"nonsense"})", 400, "~Unknown server value"},
    };
    for (const auto& k : cases) Check(*client, k);
    EXPECT_EQ(Do("GET", "/open.json").json(), Json());  // nothing written by any of them
}

TEST_F(DialectTest, DepthLimitCountsPathAndBody) {
    // Builds a path of n keys, counting `open` as the first, so keys(32) is /open followed by 31
    // times /k.
    auto keys = [](int n) {
        std::string p = "/open";
        for (int i = 1; i < n; ++i) p += "/k";
        return p;
    };
    EXPECT_EQ(
        Do("PUT", keys(32) + ".json", "1").body,
        "{\n  \"error\" : \"Invalid path: Path specified exceeds the maximum depth that can be written (32).\"\n}");
    // 31 keys are accepted and 32 refused, so the number in the message is the first depth that
    // fails.
    EXPECT_EQ(Do("PUT", keys(31) + ".json", "1").status, 200);
    EXPECT_EQ(Do("PUT", keys(29) + ".json", R"({"a":{"b":1}})").status, 200);  // a leaf 31 keys deep
    // One level more than the line above: 29 keys in the path and 3 in the body make 32, so both
    // count toward the same limit.
    EXPECT_EQ(Do("PUT", keys(29) + ".json", R"({"a":{"b":{"c":1}}})").status, 400);
    // 40 nested arrays hold no value and so no leaf to count, yet they must be refused, and as a
    // parse error instead of a depth error.
    std::string nested(40, '[');
    EXPECT_NE(Do("PUT", "/open/x.json", nested + std::string(40, ']')).body.find("couldn't parse JSON"),
              std::string::npos);
}

TEST_F(DialectTest, ETagsMakeConditionalWrites) {
    Do("PUT", "/open/c.json", R"({"v":1})");
    Reply get = Do("GET", "/open/c.json", "", {{"X-Veltrane-ETag", "true"}});
    std::string etag = get.headers["etag"];
    ASSERT_FALSE(etag.empty());
    EXPECT_EQ(Do("GET", "/open/c.json").headers.count("etag"), 0u);
    EXPECT_EQ(Do("GET", "/open/c.json", "", {{"if-none-match", etag}}).status, 304);

    // The tag does not match, so nothing is written. The refusal carries the current value and its
    // tag, which lets a client redo its change without another read.
    Reply stale = Do("PUT", "/open/c.json", R"({"v":3})", {{"if-match", "\"other\""}});
    EXPECT_EQ(stale.status, 412);
    EXPECT_EQ(stale.json(), Json({{"v", 1}}));
    EXPECT_EQ(stale.headers["etag"], etag);
    EXPECT_EQ(Do("PUT", "/open/c.json", R"({"v":2})", {{"if-match", etag}}).status, 200);
    // null_etag stands for an empty location. The first write finds nothing there and goes
    // through; the second finds 1 and fails, so this gives create-if-absent.
    EXPECT_EQ(Do("PUT", "/open/fresh.json", "1", {{"if-match", "null_etag"}}).status, 200);
    EXPECT_EQ(Do("PUT", "/open/fresh.json", "2", {{"if-match", "null_etag"}}).status, 412);
    EXPECT_EQ(Do("GET", "/open/c.json", "", {{"if-match", etag}}).status, 400);
}

TEST_F(DialectTest, ServerValues) {
    Reply r = Do("PUT", "/open/t.json", R"({"at":{".sv":"timestamp"},"n":{".sv":{"increment":2}}})");
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_GT(r.json()["at"].get<std::int64_t>(), 1700000000000);
    // Incrementing a missing value starts from 0, so this is 0 + 2, and the PATCH below makes it 2
    // + 3 = 5. The PUT's answer already holds the computed numbers, not the placeholders.
    EXPECT_EQ(r.json()["n"], 2);
    Do("PATCH", "/open/t.json", R"({"n":{".sv":{"increment":3}}})");
    EXPECT_EQ(Do("GET", "/open/t/n.json").json(), Json(5));
}

}  // namespace
}  // namespace vstest
