// Rule evaluation on an in-memory tree: the cascade, wildcards, validation and the functions.
#include <gtest/gtest.h>

#include "server/dialect/Body.h"
#include "server/rules/Rules.h"

namespace vs {
namespace {

// The data before and after a write, as two separate trees. Context's lambdas hold `this` and read
// the trees when a rule asks, so a Tree must outlive its contexts; changing `after` between checks
// is enough for the next one.
struct Tree {
    Json before, after;
    RuleContext Context(Json auth) const {
        // The first lookup serves the state before the write, the second serves newData, which is
        // why the validation test sets only `after`. The 1000 is what rules see as `now`.
        return {std::move(auth), [this](const Path& p) { return ValueAt(before, p); },
                [this](const Path& p) { return ValueAt(after, p); }, 1000};
    }
};

Rules Load(const char* text) {
    std::string error;
    auto rules = Rules::Parse(text, error);
    EXPECT_TRUE(rules) << error;
    return *rules;
}

TEST(Rules, ReadAndWriteCascadeDownwardAndDefaultDeny) {
    Rules rules = Load(R"J({"rules": {"a": {".read": true, "b": {".read": false}},
                                     "w": {"$uid": {".write": "auth != null && auth.uid == $uid"}}}})J");
    Tree t;
    Json alice = {{"uid", "alice"}};
    EXPECT_TRUE(rules.CanRead({"a", "b", "c"}, t.Context(nullptr)));  // deeper rules cannot revoke
    // The grant sits at /a, so it does not reach up to the root or sideways to x; where no rule
    // grants, access is denied.
    EXPECT_FALSE(rules.CanRead({}, t.Context(nullptr)));
    EXPECT_FALSE(rules.CanRead({"x"}, t.Context(nullptr)));
    t.after = {{"w", {{"alice", 1}}}};
    EXPECT_TRUE(rules.CanWrite({"w", "alice"}, t.Context(alice)));
    EXPECT_FALSE(rules.CanWrite({"w", "bob"}, t.Context(alice)));
    EXPECT_FALSE(rules.CanWrite({"w", "alice"}, t.Context(nullptr)));
    // Being allowed at /w/alice gives no right to /w, since a grant works downward from its own
    // place and not upward.
    EXPECT_FALSE(rules.CanWrite({"w"}, t.Context(alice)));
}

TEST(Rules, ValidateHoldsWhereDataRemainsAndNotOnDelete) {
    // The J in the raw string's delimiter is needed because the rule texts contain )" themselves,
    // as after isNumber(, and that would end a plain R"( literal.
    Rules rules = Load(R"J({"rules": {".write": true, "e": {"$k": {
        ".validate": "newData.hasChildren(['n']) && newData.child('n').isNumber()",
        "s": {".validate": "newData.isString() && newData.val().length <= 3"}}}}})J");
    Tree t;
    t.after = Json::parse(R"({"e":{"k":{"n":1,"s":"abc"}}})");
    EXPECT_TRUE(rules.CanWrite({"e", "k"}, t.Context(nullptr)));
    t.after = Json::parse(R"({"e":{"k":{"n":1,"s":"abcd"}}})");
    EXPECT_FALSE(rules.CanWrite({"e", "k"}, t.Context(nullptr)));
    EXPECT_FALSE(rules.CanWrite({"e", "k", "s"}, t.Context(nullptr)));
    t.after = Json::parse(R"({"e":{"k":{"s":"ab"}}})");  // the ancestor's rule sees the merged entry
    EXPECT_FALSE(rules.CanWrite({"e", "k", "s"}, t.Context(nullptr)));
    t.after = Json();
    // With nothing left at the place, the validation rules are skipped and the .write at the top
    // decides alone.
    EXPECT_TRUE(rules.CanWrite({"e", "k"}, t.Context(nullptr)));
}

TEST(Rules, ExpressionsAndTheirErrors) {
    Tree t;
    t.before = Json::parse(R"({"cfg":{"max":10,"name":"Veltrane"}})");
    t.after = t.before;
    const std::pair<const char*, bool> cases[] = {
        {"true", true},
        {"1 + 2 * 3 === 7", true},
        {"(1 + 2) * 3 === 9 && 7 % 4 == 3", true},
        {"root.child('cfg/max').val() > 9", true},
        {"root.child('cfg').child('name').val().beginsWith('Vel')", true},
        {"root.child('cfg/name').val().toLowerCase() === 'veltrane'", true},
        {"root.child('cfg/name').val().matches(/^V.*e$/)", true},
        {"root.child('cfg/name').val().replace('e', '') === 'Vltran'", true},
        {"root.child('cfg/name').val().marksPerCharacter() === 0", true},
        {"'Vie\u0323\u0302t Jose\u0301'.marksPerCharacter() === 2", true},  // the most on one letter
        {"'a\u20DD\u20DD\u20DD'.marksPerCharacter() === 3", true},          // enclosing marks count
        {"root.child('cfg').hasChildren(['max', 'name'])", true},
        {"root.child('cfg').hasChildren(['max', 'nope'])", false},
        {"root.child('missing').exists()", false},
        {"root.child('cfg/max').parent().hasChild('name')", true},
        {"'a' + 'b' === 'ab' ? true : false", true},
        {"now === 1000", true},
        {"auth.uid === 'u'", false},  // auth is null: an error, so false
        {"1 / 0 > 1", false},
        {"root.child('cfg').val() === 5", false},
        {"'x'", false},  // not a boolean
        {"unknownVariable", false},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        auto e = Expression::Parse(text, error);
        ASSERT_TRUE(e) << text << ": " << error;
        EXPECT_EQ(e->Evaluate({}, {}, t.Context(nullptr)), expected) << text;
    }
    for (const char* bad : {"1 +", "((true)", "a ? b", "'open", "1 === = 2", "#"}) {
        std::string error;
        EXPECT_FALSE(Expression::Parse(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    std::string deep(200, '(');
    std::string error;
    EXPECT_FALSE(Expression::Parse(deep + "true" + std::string(200, ')'), error));
}

TEST(Rules, DocumentsAndIndexes) {
    Rules rules = Load(R"J({"rules": {"b": {".indexOn": ["score", "x/y"]}, "g": {"$id": {".indexOn": ".value"}}}})J");
    EXPECT_TRUE(rules.HasIndex({"b"}, "score"));
    EXPECT_TRUE(rules.HasIndex({"b"}, "x/y"));
    EXPECT_FALSE(rules.HasIndex({"b"}, "other"));
    EXPECT_TRUE(rules.HasIndex({"g", "anything"}, ".value"));
    // Two for b, one per child path, and one for the wildcard under g.
    EXPECT_EQ(rules.Indexes().size(), 3u);
    // Expressions are parsed along with the document, so "1 +" fails at load and not at the first
    // read.
    for (const char* bad :
         {"[]", R"J({"rules": 1})J", R"J({"rules": {".read": 5}})J", R"J({"rules": {".read": "1 +"}})J",
          R"({"other": {}})", R"J({"rules": {"a.b": {}}})J", R"J({"rules": {".indexOn": 3}})J"}) {
        std::string error;
        EXPECT_FALSE(Rules::Parse(bad, error)) << bad;
    }
}

}  // namespace
}  // namespace vs
