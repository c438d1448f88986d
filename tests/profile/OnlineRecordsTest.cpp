// Records of the online side read from outside: leaderboard entries, promoted apps, players'
// names; and the entry a new best uploads.
#include <gtest/gtest.h>

#include "profile/PlayerName.h"
#include "profile/leaderboard/LeaderBoard.h"
#include "profile/promotion/AppInfo.h"

namespace veltrane {
namespace {

using nlohmann::json;

TEST(LeaderBoardRecord, MembersInOrderAndWhatASnapshotHolds) {
    LeaderBoard e;
    e.userID = "u1";
    e.scoreTime = "12/23/2026 10:00:00 PM";
    e.displayName = "Ann";
    e.score = 1250;
    EXPECT_EQ(e.ToJson(), R"({"userID":"u1","scoreTime":"12/23/2026 10:00:00 PM","displayName":"Ann","score":1250})");
    EXPECT_EQ(LeaderBoard{}.ToJson(), R"({"userID":null,"scoreTime":null,"displayName":null,"score":0})");

    struct Case {
        json value;
        int score;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {nullptr, 0, std::nullopt},
        {{{"score", 70}, {"displayName", "Bo"}}, 70, "Bo"},
        {{{"score", "71"}}, 71, std::nullopt},
        {{{"score", 7.5}, {"displayName", 42}}, 0, "42"},
        {{{"score", "1e9"}, {"displayName", {{"a", 1}}}}, 0, std::nullopt},
        {{{"score", 99999999999}}, 2147483647, std::nullopt},
        {{{"score", -5}}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        const LeaderBoard r = LeaderBoard::FromSnapshot(cloud::DataSnapshot::Of("k", c.value));
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(r.displayName, c.name);
    }
}

TEST(AppInfoRecord, TextsOnlyForWhatTheChildHas) {
    const AppInfo a = AppInfo::FromSnapshot(cloud::DataSnapshot::Of(
        "p1", {{"Name", "Nine Rows"}, {"Link", "https://example.org/n"}, {"Icon", {{"x", 1}}}}));
    EXPECT_EQ(a.Name, "Nine Rows");
    EXPECT_EQ(a.Link, "https://example.org/n");
    // The icon is an object here, so there is no text to take.
    EXPECT_FALSE(a.Icon);
    EXPECT_FALSE(AppInfo::FromSnapshot(cloud::DataSnapshot::Of("p2", nullptr)).Name);
}

TEST(PlayerName, ControlAndBidiCharactersGoAndTheLengthIsCapped) {
    struct Case {
        std::string in, out;
    };
    // Some literals are split because a hex escape swallows any hex digit that follows: \xA6
    // directly before b would be read as one escape.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"Алёна", "Алёна"},
        {"سارة", "سارة"},
        {"\xE2\x80\xAEnimda\xE2\x80\xAC", "nimda"},  // right-to-left override
        {"a\xE2\x81\xA6"
         "b\xE2\x81\xA9",
         "ab"},                                          // isolates
        {"new\nline\ttab\x1b[31m", "newlinetab[31m"},    // controls, an escape sequence's tail is text
        {"bad\xFF\xC3(bytes\xED\xA0\x80", "bad(bytes"},  // malformed and surrogate bytes
        {std::string(40, 'x'), std::string(24, 'x')},
        {"\xC2\x85"
         "nel",
         "nel"},  // a C1 control
    };
    for (const Case& c : cases) EXPECT_EQ(CleanPlayerName(c.in), c.out) << c.in;
    EXPECT_EQ(Utf16Length("Ann"), 3u);
    // The emoji takes two UTF-16 units and the a takes one.
    EXPECT_EQ(Utf16Length("😀a"), 3u);  // a character outside the basic plane counts twice
}

// Accents and tones of real names pass; a stack past three marks on one letter loses the rest,
// in the sign-in field and wherever a name is drawn.
TEST(PlayerName, CombiningMarksAreLimitedPerCharacter) {
    auto marks = [](const char* mark, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += mark;
        return s;
    };
    const std::string acute = "\u0301", enclosingCircle = "\u20DD";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Jose\u0301", "Jose\u0301"},                  // decomposed é
        {"Vie\u0323\u0302t", "Vie\u0323\u0302t"},      // two marks: Vietnamese ệ
        {"\u0e19\u0e35\u0e49", "\u0e19\u0e35\u0e49"},  // Thai vowel and tone mark
        {"Z" + marks(acute.c_str(), 32) + "oe", "Z" + marks(acute.c_str(), 3) + "oe"},
        {"a" + marks(enclosingCircle.c_str(), 5), "a" + marks(enclosingCircle.c_str(), 3)},  // enclosing marks count
        {"a" + marks(acute.c_str(), 3) + "b" + marks(acute.c_str(), 3),
         "a" + marks(acute.c_str(), 3) + "b" + marks(acute.c_str(), 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LimitCombiningMarks(c.in), c.out) << c.in;
        EXPECT_EQ(CleanPlayerName(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace veltrane
