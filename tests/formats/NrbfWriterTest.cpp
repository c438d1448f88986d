/*
 * Compares the writer's bytes with hex written out by hand, so a mistake shared by reader and
 * writer can't hide. The first two tests cover the length prefix and runs of nulls around the
 * sizes where their form changes. The last writes one whole stream, in which the caller has to
 * supply the member values after each class record, in member order.
 */
#include "formats/nrbf/Writer.h"
#include "tests/formats/HexBytes.h"

#include <gtest/gtest.h>

namespace veltrane::nrbf {
namespace {

using test::FromHex;
using test::ToHex;

TEST(NrbfWriter, LengthPrefixUsesSevenBitGroups) {
    // Seven bits go into each byte, lowest first, and the top bit says that more follow. For 300
    // the low seven bits are 2C, marked as AC, and the remaining 2 follows as 02. The lengths sit
    // on both sides of each change: 127 and 128, 16383 and 16384.
    const struct {
        size_t length;
        const char* prefix;
    } cases[] = {
        {0, "00"},     {70, "46"},    {127, "7F"},     {128, "8001"},
        {240, "F001"}, {300, "AC02"}, {16383, "FF7F"}, {16384, "808001"},
    };
    for (const auto& c : cases) {
        Writer w;
        w.WriteLengthPrefixedString(std::string(c.length, 'a'));
        const auto prefix = FromHex(c.prefix);
        ASSERT_EQ(w.Bytes().size(), prefix.size() + c.length) << c.length;
        EXPECT_EQ(ToHex(std::span(w.Bytes().data(), prefix.size())), ToHex(prefix)) << c.length;
    }
}

TEST(NrbfWriter, NullRunsAreCoalesced) {
    const struct {
        int32_t count;
        // The shortest form is expected: no bytes for none, a single null record for one, a
        // one-byte count up to 255 and a four-byte count from 256. 70000 is 0x11170, written as
        // 70110100.
        const char* hex;
    } cases[] = {{0, ""}, {1, "0A"}, {2, "0D02"}, {255, "0DFF"}, {256, "0E00010000"}, {70000, "0E70110100"}};
    for (const auto& c : cases) {
        Writer w;
        w.WriteNullRun(c.count);
        EXPECT_EQ(ToHex(w.Bytes()), ToHex(FromHex(c.hex))) << c.count;
    }
}

TEST(NrbfWriter, WritesRecordLayouts) {
    Writer w;
    w.WriteHeader(1);
    w.WriteBinaryLibrary(2, "Lib");
    ClassMetadata point;
    point.name = "P";
    point.libraryId = 2;
    point.memberNames = {"x", "next", "tag"};
    point.memberTypes = {MemberType::Primitive(PrimitiveType::Int32), MemberType::Class("P", 2),
                         MemberType::SystemClass("S")};
    w.WriteClassWithMembersAndTypes(1, point);
    // The values of object 1 in the order x, next, tag. The class record doesn't include them.
    w.WriteInt32(-2);
    // Refers to object 3 before it has been written.
    w.WriteMemberReference(3);
    w.WriteObjectNull();
    // Object 3 reuses the class of object 1, so its names and types aren't repeated, but its own
    // three values must follow.
    w.WriteClassWithId(3, 1);
    w.WriteInt32(7);
    w.WriteObjectNull();
    w.WriteObjectNull();
    const int32_t items[] = {1, -1};
    // Two items for a length of 3: the missing last one is written as zero.
    w.WriteArraySinglePrimitive(4, items, 3);
    w.WriteBinaryArraySingle(5, 1, MemberType::PrimitiveArray(PrimitiveType::Int16));
    w.WriteMessageEnd();

    EXPECT_EQ(ToHex(w.Bytes()),
              ToHex(FromHex("00 01000000 FFFFFFFF 01000000 00000000"
                            "0C 02000000 03 4C6962"
                            // object 1 "P": names, all type bytes, then the additional infos, then the library
                            "05 01000000 01 50 03000000 01 78 04 6E657874 03 746167"
                            "00 04 03 08 01 50 02000000 01 53 02000000"
                            "FEFFFFFF 09 03000000 0A"
                            "01 03000000 01000000 07000000 0A 0A"
                            "0F 04000000 03000000 08 01000000 FFFFFFFF 00000000"
                            "07 05000000 00 01000000 01000000 07 07"
                            "0B")));
}

}  // namespace
}  // namespace veltrane::nrbf
