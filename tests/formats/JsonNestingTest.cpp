#include "formats/json/JsonNesting.h"

#include <string>

#include <gtest/gtest.h>

namespace veltrane::json {
namespace {

TEST(JsonNesting, CountsArraysAndObjectsOutsideStrings) {
    const struct {
        std::string text;
        bool within;
    } cases[] = {
        {"", true},
        {"[[[]]]", true},
        {"[[[[]]]]", false},
        {R"({"a":[{"b":1}]})", true},
        {R"({"a":[{"b":[1]}]})", false},
        {R"(["[[[[[[", "{{{{"])", true},      // brackets inside strings do not nest
        {R"(["\"[[[[", "\\", [[]]])", true},  // an escaped quote stays inside; an escaped
        {R"(["\\"  , [[[]]]])", false},       // backslash ends before the closing quote
        {"]]]][[[[", false},                  // stray closers buy no room for deeper nesting
        {std::string(100000, '[') + std::string(100000, ']'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(NestingWithin(c.text, 3), c.within) << c.text.substr(0, 40);
}

}  // namespace
}  // namespace veltrane::json
