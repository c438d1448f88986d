// The comparators and parsers of the dialect, without a server.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/dialect/Body.h"
#include "server/dialect/Ordering.h"
#include "server/dialect/PushId.h"
#include "server/dialect/Query.h"
#include "server/dialect/Render.h"

namespace vs {
namespace {

TEST(Ordering, KeyComparatorPutsIntegerKeysFirstAndUsesUtf16Order) {
    // Integer-like means an optional minus and digits whose value fits a signed 32-bit integer.
    // The value decides, not the length: 00000000001 and 12345678901 both have eleven digits, but
    // only the first fits.
    const std::pair<const char*, bool> integerLike[] = {{"0", true},
                                                        {"-1", true},
                                                        {"007", true},
                                                        {"2147483647", true},
                                                        {"-2147483648", true},
                                                        {"2147483648", false},
                                                        {"-2147483649", false},
                                                        {"00000000001", true},
                                                        {"12345678901", false},
                                                        {"1.0", false},
                                                        {"", false},
                                                        {"-", false},
                                                        {"a1", false},
                                                        {"+1", false}};
    for (const auto& [key, expected] : integerLike) EXPECT_EQ(IsIntegerKey(key), expected) << key;

    std::vector<std::string> sorted = {"-5",
                                       "0",
                                       "7",
                                       "007",
                                       "10",
                                       "2147483648",
                                       "A",
                                       "a",
                                       "ab",
                                       "b",
                                       "\xef\xbd\xa1",       // U+FF61, below a surrogate pair in UTF-16
                                       "\xf0\x9f\x98\x80"};  // U+1F600
    // U+1F600 is D83D DE00 in UTF-16: it sorts before U+FF61 there, though not in UTF-8 bytes.
    std::swap(sorted[10], sorted[11]);
    std::vector<std::string> shuffled = sorted;
    std::reverse(shuffled.begin(), shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(), [](const auto& a, const auto& b) { return CompareKeys(a, b) < 0; });
    // The exact match also shows that 7 and 007 do not tie: the comparator must order them itself,
    // since std::sort promises nothing about the order of equal elements.
    EXPECT_EQ(shuffled, sorted);
}

TEST(Ordering, ValueRanksNullFalseTrueNumbersStringsObjects) {
    const Json ordered[] = {Json(), false, true, -1e300, -3, -0.5, 0, 2, 2.5, 1e19, "", "A", "a", "aa", Json{{"x", 1}}};
    // Neighbours are enough, because less-than on the sort bytes is transitive. The ranks meet at
    // true before -1e300, 1e19 before the empty string and "aa" before the object.
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i)
        EXPECT_LT(ValueSortBytes(ordered[i]), ValueSortBytes(ordered[i + 1])) << ordered[i] << " " << ordered[i + 1];
    EXPECT_EQ(ValueSortBytes(2), ValueSortBytes(2.0));
    // Objects share one rank whatever they hold, so their order is left to the keys.
    EXPECT_EQ(ValueSortBytes(Json{{"a", 1}}), ValueSortBytes(Json{{"b", "z"}}));
    EXPECT_EQ(ValueSortBytes(0.0), ValueSortBytes(-0.0));
}

TEST(Query, BoundsAcceptTheKeySuffixAndCommasInStrings) {
    auto b = ParseBound("100,\"uid42\"");
    ASSERT_TRUE(b && b->key);
    EXPECT_EQ(b->value, 100);
    EXPECT_EQ(*b->key, "uid42");
    b = ParseBound("\"a,b\"");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->value, "a,b");
    EXPECT_FALSE(b->key);
    b = ParseBound("\"x,y\",\"k,z\"");
    ASSERT_TRUE(b && b->key);
    EXPECT_EQ(b->value, "x,y");
    EXPECT_EQ(*b->key, "k,z");
    // An escaped quote does not end a string; spaces around the comma are JSON's own.
    b = ParseBound(R"("a\",b" , "k\\")");
    ASSERT_TRUE(b && b->key);
    EXPECT_EQ(b->value, "a\",b");
    EXPECT_EQ(*b->key, "k\\");
    for (const char* bad :
         {"1,2", "{\"a\":1}", "[1,2]", "unquoted", "\"open", "\"a\",", "\"a\" \"b\"", "1,\"a\",\"b\"", "true,false"})
        EXPECT_FALSE(ParseBound(bad)) << bad;
}

TEST(Query, ValuesLongerThanTheCapAreRefusedBeforeParsing) {
    // Thousands of commas once cost a parse per comma; now such a value never reaches a parser.
    std::string commas(kMaxQueryValueBytes + 1, ',');
    commas.front() = '1';
    for (const char* name : {"startAt", "endAt", "equalTo", "auth"}) {
        Query q;
        auto err = ParseQuery(std::string("orderBy=%22%24value%22&") + name + "=" + commas, q);
        ASSERT_TRUE(err) << name;
        EXPECT_EQ(err->status, 400);
        EXPECT_EQ(err->message, "Invalid query string: the value of " + std::string(name) + " is too long.");
    }
    // A value at the cap is read as usual.
    Query q;
    std::string longest = "\"" + std::string(kMaxQueryValueBytes - 2, 'x') + "\"";
    EXPECT_FALSE(ParseQuery("orderBy=%22%24key%22&startAt=" + longest, q));
    EXPECT_EQ(q.startAt->value.get<std::string>().size(), kMaxQueryValueBytes - 2);
}

TEST(Query, ParametersAreCheckedTogether) {
    Query q;
    EXPECT_FALSE(ParseQuery("orderBy=%22score%22&limitToLast=100&auth=t&print=silent", q));
    EXPECT_EQ(q.order, OrderKind::Child);
    EXPECT_EQ(q.orderChild, Path{"score"});
    EXPECT_EQ(*q.limitToLast, 100u);
    EXPECT_EQ(q.auth, "t");
    EXPECT_TRUE(q.silent);
    Query e;
    EXPECT_FALSE(ParseQuery("orderBy=%22%24key%22&equalTo=%22k%22", e));
    // equalTo fills both ends with k, giving a range one value wide; beside startAt, as in the
    // list below, it is refused.
    EXPECT_EQ(e.startAt->value, "k");
    EXPECT_EQ(e.endAt->value, "k");
    for (const char* bad :
         {"orderBy=score", "limitToFirst=1", "orderBy=%22a%22&limitToFirst=0", "orderBy=%22a%22&equalTo=1&startAt=1",
          "print=loud", "shallow=true&orderBy=%22%24key%22", "orderBy=%22a.b%22", "orderBy=%22%22", "auth=%zz"}) {
        Query x;
        EXPECT_TRUE(ParseQuery(bad, x).has_value()) << bad;
    }
}

TEST(Body, NormalFormDropsNullsAndEmptyObjectsAndTurnsArraysIntoObjects) {
    // `c` becomes an object keyed by index. Slot 0 keeps 1, slot 1 is null, and slot 2 empties
    // once its own `d` has gone, so both drop out. `e` collapses to its .value and loses the
    // priority.
    EXPECT_EQ(Normalize(Json::parse(R"({"a":null,"b":{},"c":[1,null,{"d":{}}],"e":{".value":3,".priority":1}})")),
              Json::parse(R"({"c":{"0":1},"e":3})"));
    EXPECT_EQ(Normalize(Json::parse("{}")), Json());
    Json v = Json::parse(R"({"a":{"b":{"c":1}},"x":2})");
    // Writing null deletes, and emptied parents go as well: removing c empties b, which empties a,
    // so only x is left.
    SetValueAt(v, {"a", "b", "c"}, Json());
    EXPECT_EQ(v, Json::parse(R"({"x":2})"));
    EXPECT_EQ(Depth(Json::parse(R"({"a":{"b":1}})")), 2u);
}

TEST(Render, ArraysForDenseIntegerKeysAndThePrettyForm) {
    EXPECT_EQ(RenderJson(Json::parse(R"({"0":"a","2":"c"})"), false), R"(["a",null,"c"])");
    // Half the slots is enough for an array: 0 and 3 fill two of four, while 0 and 4 on the next
    // line fill two of five and stay an object.
    EXPECT_EQ(RenderJson(Json::parse(R"({"0":"a","3":"c"})"), false), R"(["a",null,null,"c"])");
    EXPECT_EQ(RenderJson(Json::parse(R"({"0":"a","4":"c"})"), false), R"({"0":"a","4":"c"})");
    EXPECT_EQ(RenderJson(Json::parse(R"({"01":"a"})"), false), R"({"01":"a"})");
    EXPECT_EQ(RenderJson(Json::parse(R"({"a":{"b":1}})"), true), "{\n  \"a\" : {\n    \"b\" : 1\n  }\n}");
    EXPECT_EQ(ErrorBody("Permission denied"), "{\n  \"error\" : \"Permission denied\"\n}");
}

TEST(PushId, IdsOfOneMillisecondStillIncrease) {
    PushIdGenerator ids;
    std::string last;
    for (int i = 0; i < 1000; ++i) {
        // i / 100 gives a hundred ids the same millisecond and then steps on by one, so both ways
        // of increasing are covered.
        std::string id = ids.Next(1798000000000 + i / 100);
        EXPECT_EQ(id.size(), 20u);
        EXPECT_LT(last, id);
        last = id;
    }
    // The loop ended at offset 9, so offset 5 already steps back, and the next call steps back
    // again to 1.
    std::string later = ids.Next(1798000000005);
    EXPECT_LT(later, ids.Next(1798000000001));  // a clock step back keeps order
}

}  // namespace
}  // namespace vs
