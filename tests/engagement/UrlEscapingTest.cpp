// The two escapings of texts put into addresses, byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "engagement/sharing/InfoPage.h"
#include "engagement/sharing/SupportButton.h"
#include "engagement/sharing/UrlEscaping.h"

namespace veltrane {
namespace {

// One input with its result under both escapings. They differ in the space alone: a plus sign in
// plain, %20 in mail.
struct Case {
    const char* name;
    std::string text, plain, mail;
};

TEST(UrlEscaping, PlainAndMailEscapingOfEachKindOfByte) {
    // Hex digits are expected in lower case. The input with a NUL is built with an explicit length
    // of 3, because a string made from the bare literal would end before the NUL and never test
    // it.
    const Case cases[] = {
        {"the example", "a b/c+d", "a+b%2fc%2bd", "a%20b%2fc%2bd"},
        {"line breaks and tabs", "Hi, \n you\r\t", "Hi%2c+%0a+you%0d%09", "Hi%2c%20%0a%20you%0d%09"},
        {"plus signs stay plus signs", "1+1 = 2", "1%2b1+%3d+2", "1%2b1%20%3d%202"},
        {"letters, digits and the unreserved signs stay", "Az09-_.~*()", "Az09-_.~*()", "Az09-_.~*()"},
        {"non-ASCII text, per UTF-8 byte", "é Я ي", "%c3%a9+%d0%af+%d9%8a", "%c3%a9%20%d0%af%20%d9%8a"},
        {"delete and NUL", std::string("\x7f\0x", 3), "%7f%00x", "%7f%00x"},
        {"empty", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlainEscape(c.text), c.plain);
        EXPECT_EQ(MailEscape(c.text), c.mail);
        // The two classes offer the escaping under their own names, and both must agree with
        // MailEscape on every input here.
        EXPECT_EQ(InfoPage::MyEscapeURL(c.text), c.mail);
        EXPECT_EQ(SupportButton::MyEscapeURL(c.text), c.mail);
    }
}

TEST(UrlEscaping, EachOfTheTwentyFiveReservedCharacters) {
    const std::pair<char, const char*> reserved[] = {
        {'@', "%40"}, {'&', "%26"}, {';', "%3b"},  {':', "%3a"}, {'<', "%3c"},  {'>', "%3e"}, {'=', "%3d"},
        {'?', "%3f"}, {'"', "%22"}, {'\'', "%27"}, {'/', "%2f"}, {'\\', "%5c"}, {'!', "%21"}, {'#', "%23"},
        {'%', "%25"}, {'+', "%2b"}, {'$', "%24"},  {',', "%2c"}, {'{', "%7b"},  {'}', "%7d"}, {'|', "%7c"},
        {'^', "%5e"}, {'[', "%5b"}, {']', "%5d"},  {'`', "%60"},
    };
    // Ties the table to the number in the test's name, so a row lost in an edit fails here instead
    // of passing unnoticed.
    ASSERT_EQ(std::size(reserved), 25u);
    for (const auto& [ch, escaped] : reserved) {
        SCOPED_TRACE(std::string(1, ch));
        EXPECT_EQ(PlainEscape(std::string(1, ch)), escaped);
        EXPECT_EQ(MailEscape(std::string(1, ch)), escaped);
    }
    // Every other printable ASCII byte but the space is copied.
    for (int b = 0x21; b <= 0x7E; ++b) {
        // The range stays within ASCII, so the cast to char keeps the value whatever the sign of
        // char.
        const std::string one(1, static_cast<char>(b));
        bool isReserved = false;
        for (const auto& [ch, escaped] : reserved) isReserved = isReserved || ch == b;
        // Of the 94 bytes from 0x21 to 0x7E, 25 are reserved, which leaves 69 that must come back
        // unchanged.
        if (!isReserved) {
            EXPECT_EQ(PlainEscape(one), one) << one;
        }
    }
}

}  // namespace
}  // namespace veltrane
