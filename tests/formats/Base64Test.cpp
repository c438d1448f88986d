/*
 * Checks encoding and decoding against known pairs and against each other, then the texts that
 * decoding refuses and its optional limit on the size of the result.
 */
#include "formats/base64/Base64.h"

#include <gtest/gtest.h>

namespace veltrane::base64 {
namespace {

TEST(Base64, KnownTextsBothWays) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Encode(bytes), text);
        EXPECT_EQ(EncodedLength(bytes.size()), text.size());
        EXPECT_EQ(Decode(text), bytes) << text;
    }
    // All 256 byte values at once. The length is one more than a multiple of three, so the text
    // also ends in padding.
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(Decode(Encode(all)), all);
}

TEST(Base64, RefusesEverythingButTheCanonicalText) {
    // "Zh==" has correct padding but nonzero spare bits: it would decode to "f" just like "Zg==",
    // and only one spelling is accepted.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zh==", "Zm9=", "Zm=v", "=m9v", "Zm9v\n", "Zm 9", "Zm-_", "Zm9v===="})
        EXPECT_FALSE(Decode(bad).has_value()) << bad;
}

TEST(Base64, BoundsTheResultBeforeDecoding) {
    // The limit is inclusive: four bytes fit a limit of 4.
    EXPECT_EQ(Decode("Zm9vYg==", 4), "foob");
    EXPECT_FALSE(Decode("Zm9vYg==", 3).has_value());
}

}  // namespace
}  // namespace veltrane::base64
