/*
 * Feeds small hand-written streams to the reader and checks either the objects found by id or the
 * error text. Streams are joined from shared pieces of hex: a header, a library and an opening
 * class record. That class record stops just before the value of its member, so a test using it
 * must supply that value next. Ids 1 and 2 belong to the root object and the library, so further
 * objects usually start at 3. Errors are matched by a part of their text.
 */
#include "formats/nrbf/Reader.h"
#include "tests/formats/HexBytes.h"

#include <gtest/gtest.h>

namespace veltrane::nrbf {
namespace {

using test::FromHex;

// A record type byte and four little-endian integers, 17 bytes in all. The first integer is the id
// of the root object, here 1. The spaces, including the one at the end, are skipped by FromHex, so
// pieces can be joined freely.
const std::string kHeader = "00 01000000 FFFFFFFF 01000000 00000000 ";
// Library 2 with the one-letter name "A"; the 01 before 41 is the length of the name.
const std::string kLibrary = "0C 02000000 01 41 ";
// Object 1, class "C" of library 2 with one Object member "r".
const std::string kClassR = "05 01000000 01 43 01000000 01 72 02 02000000 ";

// Tests that don't care about limits get the reader's defaults.
ReadResult Read(const std::string& hex, const ReaderLimits& limits = {}) { return ReadStream(FromHex(hex), limits); }

TEST(NrbfReader, ResolvesForwardReferences) {
    // The root refers to an array that only follows it.
    const ReadResult r =
        Read(kHeader + kLibrary + kClassR + "09 03000000 0F 03000000 02000000 08 01000000 FEFFFFFF 0B");
    ASSERT_TRUE(r) << r.error;
    const ClassRecord* root = r.stream->FindClass(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->metadata->name, "C");
    EXPECT_EQ(r.stream->FindLibrary(root->metadata->libraryId)->name, "A");
    // The member keeps the id it was given instead of the object, so the target is fetched through
    // a lookup by that id. This is what lets the array come later in the stream.
    ASSERT_EQ(root->values[0].kind, Value::Kind::Reference);
    const PrimitiveArrayRecord* array = r.stream->FindPrimitiveArray(root->values[0].reference);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->length, 2);
    // FEFFFFFF is little-endian for 0xFFFFFFFE, which is -2 as a signed integer.
    EXPECT_EQ(array->Int32At(1), -2);
}

TEST(NrbfReader, AllowsSharingButNotCycles) {
    // Two members of 1 share array 3: fine.
    const std::string twoRefs = "05 01000000 01 43 02000000 01 61 01 62 02 02 02000000 09 03000000 09 03000000 ";
    // Array 3 has length 0 and is reached along two ways. A check that merely refused to visit an
    // object twice would wrongly reject this.
    EXPECT_TRUE(Read(kHeader + kLibrary + twoRefs + "0F 03000000 00000000 08 0B"));
    // 1 -> 3 -> 1.
    const ReadResult cycle = Read(kHeader + kLibrary + kClassR + "09 03000000 01 03000000 01000000 09 01000000 0B");
    // Object 3 borrows the class of object 1, so it has a member "r" too, and that member points
    // back to the root.
    EXPECT_FALSE(cycle);
    EXPECT_NE(cycle.error.find("cycle"), std::string::npos) << cycle.error;
}

TEST(NrbfReader, BoundsTheDepth) {
    // 1 -> 3 -> 4 -> 5: three levels below the root.
    const std::string chain =
        kHeader + kLibrary + kClassR +
        "09 03000000 "
        "01 03000000 01000000 09 04000000 01 04000000 01000000 09 05000000 01 05000000 01000000 0A 0B";
    ReaderLimits limits;
    // The limit is inclusive and the root itself isn't counted: three levels pass with 3 and fail
    // with 2. Object 5 ends the chain with a null.
    limits.maxDepth = 3;
    EXPECT_TRUE(Read(chain, limits));
    limits.maxDepth = 2;
    const ReadResult r = Read(chain, limits);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("deeper"), std::string::npos) << r.error;
}

TEST(NrbfReader, NullRunsCostNoMemory) {
    // A BinaryArray of 65536 object slots, all null, in six bytes; and a 2 x 3 primitive array.
    const ReadResult r = Read(kHeader + kLibrary + kClassR +
                              "09 03000000 "
                              "07 03000000 00 01000000 00000100 02 0E 00000100 "
                              "07 04000000 02 02000000 02000000 03000000 00 07 0100 0200 0300 0400 0500 0600 0B");
    ASSERT_TRUE(r) << r.error;
    const BinaryArrayRecord* nulls = r.stream->FindBinaryArray(3);
    ASSERT_NE(nulls, nullptr);
    // The length 00000100 is little-endian for 65536, and the null record that fills the array
    // carries the same number as its count.
    EXPECT_EQ(nulls->slotCount, 65536);
    // Only slots holding a value are stored, so the array knows its full size while its list stays
    // empty.
    EXPECT_TRUE(nulls->presentSlots.empty());
    const BinaryArrayRecord* grid = r.stream->FindBinaryArray(4);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->presentSlots.size(), 6u);
    // A slot is stored as a pair with the value second. The six items of the 2 x 3 array follow
    // one another, so the last holds 6.
    EXPECT_EQ(grid->presentSlots[5].second.bits, 6u);
}

TEST(NrbfReader, RejectsMalformedStreams) {
    // Ends where the value of member "r" is due. The next record in a case that uses it is
    // therefore judged as a member value.
    const std::string start = kHeader + kLibrary + kClassR;
    // Each case breaks one rule. A fifth length byte of 08 would set bit 31, past the largest
    // signed length. Dimensions of 256 and 257 give 65792 slots, just above 65536. In
    // NullRunTooLong one null has already filled the first of two slots, so a run of 2 no longer
    // fits. In ClassWithIdOfClassWithId, object 3 only borrows its class, so object 4 can't name
    // it as the source.
    const struct {
        const char* name;
        std::string hex;
        // A part of the expected message. Matching it proves that the stream failed for the
        // intended reason and not because of some other mistake in the hex.
        const char* error;
    } cases[] = {
        {"Nothing", "", "truncated header"},
        {"HeaderOnly", kHeader, "truncated record type"},
        {"RootMissing", kHeader + kLibrary + "0B", "root object 1 is missing"},
        {"RootIdZero", "00 00000000 FFFFFFFF 01000000 00000000 0B", "root id 0"},
        {"UnknownRecord", kHeader + "12", "unknown record type 18"},
        {"UnknownRecordHigh", kHeader + "17", "unknown record type 23"},
        {"RemotingCall", kHeader + "15", "MethodCall not accepted"},
        {"StringRecord", kHeader + "06 01000000 01 41", "BinaryObjectString not accepted"},
        {"LengthSixBytes", kHeader + "0C 02000000 80 80 80 80 80 01", "bad length prefix"},
        {"LengthFifthByteTooBig", kHeader + "0C 02000000 80 80 80 80 08", "bad length prefix"},
        {"LengthBeyondInput", kHeader + "0C 02000000 40 41", "truncated library name"},
        {"OverlongUtf8", kHeader + "0C 02000000 02 C0 80", "not valid UTF-8"},
        {"Surrogate", kHeader + "0C 02000000 03 ED A0 80", "not valid UTF-8"},
        {"LibraryIdTwice", kHeader + kLibrary + kLibrary, "id 2 used twice"},
        {"ObjectIdIsLibraryId", kHeader + kLibrary + "0F 02000000 00000000 08 0B", "id 2 used twice"},
        {"UnknownLibrary", kHeader + "05 01000000 01 43 00000000 07000000", "unknown library 7"},
        {"DuplicateMember", kHeader + kLibrary + "05 01000000 01 43 02000000 01 61 01 61", "used twice"},
        {"MemberCountBeyondInput", kHeader + kLibrary + "05 01000000 01 43 10000000 01 61", "member count 16"},
        {"UnknownBinaryType", kHeader + kLibrary + "05 01000000 01 43 01000000 01 61 08", "unknown binary type 8"},
        {"UnknownPrimitive", kHeader + kLibrary + "05 01000000 01 43 01000000 01 61 00 04", "unknown primitive type 4"},
        {"CharMember", kHeader + kLibrary + "05 01000000 01 43 01000000 01 61 00 03", "not supported"},
        {"InlineValue", start + "0F 03000000 00000000 08", "ArraySinglePrimitive not accepted as a member value"},
        {"NullRunAsMember", start + "0D 02", "ObjectNullMultiple256 not accepted as a member value"},
        {"DanglingReference", start + "09 03000000 0B", "refers to missing object 3"},
        {"ReferenceToLibrary", start + "09 02000000 0B", "refers to library 2"},
        {"ClassWithIdFirst", kHeader + "01 01000000 05000000", "names no earlier class record"},
        {"ClassWithIdOfArray", kHeader + "0F 05000000 00000000 08 01 01000000 05000000",
         "names no earlier class record"},
        {"ClassWithIdOfClassWithId", start + "0A 01 03000000 01000000 0A 01 04000000 03000000",
         "names no earlier class record"},
        {"ArrayLengthNegative", kHeader + "0F 01000000 FFFFFFFF 08", "out of range"},
        {"ArrayBeyondInput", kHeader + "0F 01000000 10000000 08 00000000", "truncated array items"},
        {"StringArrayItems", kHeader + "0F 01000000 01000000 12", "not supported"},
        {"RankZero", kHeader + "07 01000000 02 00000000", "rank 0"},
        {"SingleOfRankTwo", kHeader + "07 01000000 00 02000000", "rank 2"},
        {"SlotProductTooLarge", kHeader + "07 01000000 02 02000000 00010000 01010000", "more than 65536 slots"},
        {"NullRunOfZero", kHeader + "07 01000000 00 01000000 02000000 02 0D 00", "null run of 0"},
        {"NullRunTooLong", kHeader + "07 01000000 00 01000000 02000000 02 0A 0E 02000000", "null run of 2"},
        {"ClassAsArrayItem", kHeader + "07 01000000 00 01000000 01000000 02 01",
         "ClassWithId not accepted as an array item"},
        {"BytesAfterEnd", start + "0A 0B 00", "1 bytes after MessageEnd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = Read(c.hex);
        // An expectation rather than an assertion, so one failing case doesn't hide the ones after
        // it.
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST(NrbfReader, EnforcesRecordAndSizeLimits) {
    ReaderLimits limits;
    limits.maxRecords = 3;
    std::string many = kHeader + kLibrary + kClassR + "0A ";
    // Adds three empty arrays with ids 3, 4 and 5. The id is pasted in as the second digit of a
    // hex byte, which works for single digits only.
    for (int id = 3; id < 6; ++id) {
        many += "0F 0" + std::to_string(id) + "000000 00000000 08 ";
    }
    const ReadResult r = Read(many + "0B", limits);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("more than 3 records"), std::string::npos) << r.error;

    // Back to the defaults, so the record limit from above can't be what refuses the next stream.
    limits = {};
    limits.maxInputBytes = 16;
    // The header's 17 bytes and the end record make 18, two more than allowed.
    const ReadResult big = Read(kHeader + "0B", limits);
    EXPECT_FALSE(big);
    EXPECT_NE(big.error.find("larger than 16"), std::string::npos) << big.error;
}

}  // namespace
}  // namespace veltrane::nrbf
