// Reading saved games written by other .NET writers, and refusing everything else.

#include "core/save/GameCodec.h"
#include "formats/nrbf/Stream.h"
#include "formats/nrbf/Writer.h"
#include "tests/core_save/SavedGameHex.h"
#include "tests/formats/HexBytes.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace veltrane {
namespace {

using nrbf::ClassMetadata;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;
using test::FromHex;
using test::Patch;

// Library names are part of the list type names below, so a stream from a 2.0 writer names its
// lists differently; the reader has to accept that.
const std::string kCorlib2 = "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string ListOfInt(const std::string& lib) {
    return "System.Collections.Generic.List`1[[System.Int32, " + lib + "]]";
}

// The library appears twice, once inside the inner list's name and once after it for the inner
// list itself.
std::string ListOfListOfInt(const std::string& lib) {
    return "System.Collections.Generic.List`1[[" + ListOfInt(lib) + ", " + lib + "]]";
}

// Describes a .NET list as it is stored: the array behind it, the number of values in use and a
// change counter. Values for such a record must be given in this order.
ClassMetadata ListMeta(std::string name, MemberType items) {
    ClassMetadata m;
    m.name = std::move(name);
    m.systemClass = true;
    m.memberNames = {"_items", "_size", "_version"};
    m.memberTypes = {std::move(items), MemberType::Primitive(PrimitiveType::Int32),
                     MemberType::Primitive(PrimitiveType::Int32)};
    return m;
}

// One record per chunk, so that a test can lay records out in any order.
using Chunk = std::vector<uint8_t>;

// Writes the values one after another without comparing them to the metadata, so the caller has to
// match the order and types of the members. A primitive is taken to be an Int32, and whatever is
// neither a primitive nor a reference becomes one null record.
void WriteValues(nrbf::Writer& w, const std::vector<Value>& values) {
    for (const Value& v : values) {
        if (v.kind == Value::Kind::Primitive)
            w.WriteInt32(v.AsInt32());
        else if (v.kind == Value::Kind::Reference)
            w.WriteMemberReference(v.reference);
        else
            w.WriteObjectNull();
    }
}

// Writes the record that carries the class description itself. Later records of the same class can
// point at its id through SameClass.
Chunk FullClass(int32_t id, const ClassMetadata& meta, const std::vector<Value>& values) {
    nrbf::Writer w;
    if (meta.systemClass)
        w.WriteSystemClassWithMembersAndTypes(id, meta);
    else
        w.WriteClassWithMembersAndTypes(id, meta);
    WriteValues(w, values);
    return w.Take();
}

// Holds no member names or types, only the id of an earlier object whose description it reuses. In
// the stream that object must come before this one, while the objects it refers to may follow
// later.
Chunk SameClass(int32_t id, int32_t metadataId, const std::vector<Value>& values) {
    nrbf::Writer w;
    w.WriteClassWithId(id, metadataId);
    WriteValues(w, values);
    return w.Take();
}

Chunk IntArray(int32_t id, std::vector<int32_t> items) {
    nrbf::Writer w;
    w.WriteArraySinglePrimitive(id, items);
    return w.Take();
}

// The slots come as raw hex, so a test can choose how nulls are spelled. The length is not worked
// out from them; the caller must keep the two in step.
Chunk ListArray(int32_t id, int32_t length, const std::string& elementName, const std::string& itemsHex) {
    nrbf::Writer w;
    w.WriteBinaryArraySingle(id, length, MemberType::SystemClass(elementName));
    Chunk c = w.Take();
    const Chunk items = FromHex(itemsHex);
    c.insert(c.end(), items.begin(), items.end());
    return c;
}

// The header names object 1 as the root, so one of the chunks must be the Game with id 1. The
// closing 0B is the MessageEnd record.
std::vector<uint8_t> Assemble(int32_t libraryId, const std::string& libraryName, const std::vector<Chunk>& chunks) {
    nrbf::Writer w;
    w.WriteHeader(1);
    w.WriteBinaryLibrary(libraryId, libraryName);
    std::vector<uint8_t> bytes = w.Take();
    for (const Chunk& c : chunks) bytes.insert(bytes.end(), c.begin(), c.end());
    bytes.push_back(0x0B);
    return bytes;
}

// The layout the .NET writer uses for a game whose matchScore holds one list, written with
// the short library name some writers record.
TEST(GameDecode, ReadsInnerListsQueuedAfterTheArrays) {
    using namespace test;
    // The game's ints begin with 0A and 14, a best of 10 and a total of 20. The board list uses 2
    // of the 4 slots in array 8, giving 5 and 7. Array 9 holds one reference to list 0B and a run
    // of three nulls, and that list uses 2 of its 4 slots, giving 1 and 2. The three decks share
    // the empty array 0A.
    const std::string hex =
        kHeaderHex + "0C 02000000 08 56656C7472616E65" + kGameClassHex + "0A000000 14000000" + kGameListRefsHex +
        "01000000 02000000 03000000" + kBoardListClassHex + "09 08000000 02000000 02000000" + kMatchScoreClassHex +
        "09 09000000 01000000 01000000" + "01 05000000 03000000 09 0A000000 00000000 00000000" +
        "01 06000000 03000000 09 0A000000 00000000 00000000" + "01 07000000 03000000 09 0A000000 00000000 00000000" +
        "0F 08000000 04000000 08 05000000 07000000 00000000 00000000" + "07 09000000 00 01000000 04000000 03" +
        kListOfIntHex + "09 0B000000 0D 03" + "0F 0A000000 00000000 08" +
        "01 0B000000 03000000 09 0C000000 02000000 02000000" +
        "0F 0C000000 04000000 08 01000000 02000000 00000000 00000000" + kMessageEndHex;
    const GameDecodeResult r = DecodeGame(FromHex(hex));
    ASSERT_TRUE(r) << r.error;
    // Slots beyond a list's size must not show up: the board has two values, not four.
    EXPECT_EQ(*r.game, (Game{10, 20, {5, 7}, {{1, 2}}, {}, {}, {}, 1, 2, 3}));
}

// Everything another writer may do differently at once: records in an unusual order with
// forward and backward references, sparse ids, library id 5, 2.0 system names, members in
// another order, exact capacities, unshared empty arrays, two nulls as 0A 0A, a null list
// member and two members sharing one list.
TEST(GameDecode, AcceptsAnyValidLayout) {
    const std::string listName = ListOfInt(kCorlib2);
    const ClassMetadata listMeta = ListMeta(listName, MemberType::PrimitiveArray(PrimitiveType::Int32));
    // The outer list's items are an array of lists, not of primitives, hence the class name with
    // brackets at its end.
    const ClassMetadata listsMeta = ListMeta(ListOfListOfInt(kCorlib2), MemberType::SystemClass(listName + "[]"));

    ClassMetadata gameMeta;
    gameMeta.name = "Game";
    gameMeta.libraryId = 5;
    // The order differs from the one the game writes, so members have to be found by name. The
    // types below run parallel to this list and must be changed together with it.
    gameMeta.memberNames = {"deck2type", "matchScore", "bestScore", "deck0",     "onBoardValues",
                            "deck1",     "totalScore", "deck2",     "deck1type", "deck0type"};
    const MemberType i32 = MemberType::Primitive(PrimitiveType::Int32);
    const MemberType list = MemberType::SystemClass(listName);
    gameMeta.memberTypes = {
        i32, MemberType::SystemClass(ListOfListOfInt(kCorlib2)), i32, list, list, list, i32, list, i32, i32};

    std::vector<int32_t> board;
    // Runs through 0 to 8, the values a cell may hold, four times over the 36 cells of a Hard
    // board.
    for (int i = 0; i < 36; ++i) board.push_back(i % 9);

    // Array 91 lists the ids 64, 65 and 66 in hex, that is 100, 101 and 102, which lead to arrays
    // 110, 111 and 112 and so to {4}, {} and {9, 9}. Decks 0 and 1 both refer to list 42, whose
    // size of 2 leaves out the third item of array 113. Deck 2 is null and reads as empty. Records
    // 101, 102, 40 and 42 reuse the description in record 100, so they must stay behind it.
    const auto bytes = Assemble(5, "Veltrane",
                                {
                                    IntArray(112, {9, 9}),
                                    IntArray(90, board),
                                    FullClass(100, listMeta, {Value::Reference(110), Value::Int32(1), Value::Int32(7)}),
                                    SameClass(101, 100, {Value::Reference(111), Value::Int32(0), Value::Int32(0)}),
                                    ListArray(91, 5, listName, "09 64000000 09 65000000 09 66000000 0A 0A"),
                                    FullClass(41, listsMeta, {Value::Reference(91), Value::Int32(3), Value::Int32(3)}),
                                    IntArray(110, {4}),
                                    SameClass(102, 100, {Value::Reference(112), Value::Int32(2), Value::Int32(2)}),
                                    FullClass(1, gameMeta,
                                              {Value::Int32(-1), Value::Reference(41), Value::Int32(77),
                                               Value::Reference(42), Value::Reference(40), Value::Reference(42),
                                               Value::Int32(1500), Value::Null(), Value::Int32(1), Value::Int32(1)}),
                                    SameClass(40, 100, {Value::Reference(90), Value::Int32(36), Value::Int32(0)}),
                                    IntArray(111, {}),
                                    SameClass(42, 100, {Value::Reference(113), Value::Int32(2), Value::Int32(2)}),
                                    IntArray(113, {2, 3, 0}),
                                });
    // Read with the size of a Hard board, so the game passes the damage checks too: 36 cells, and
    // two values for each deck of type 1.
    const GameDecodeResult r = DecodeSavedGame(bytes, 6);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(*r.game, (Game{77, 1500, board, {{4}, {}, {9, 9}}, {2, 3}, {2, 3}, {}, 1, 1, -1}));
}

struct RejectCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;  // expected part of the message
};

// Each stream is a valid one with a small change, and the message names what that change broke.
// Where a patch would shift later bytes, it is made so that the rest still lines up, or another
// error would be reported first.
std::vector<RejectCase> RejectCases() {
    using namespace test;
    const std::vector<uint8_t> empty = EncodeGame(Game{});
    // One inner list gives the stream an array with a reference and a run of three nulls. The null
    // run case makes it four, one more than the array has room for.
    Game withInner;
    withInner.matchScore = {{1}};
    const std::vector<uint8_t> inner = EncodeGame(withInner);
    // Starts with the record type and id 3, so that the patch meets only the first list's
    // description and not the same type name elsewhere.
    auto listRecord3 = "04 03000000" + kListOfIntHex;
    auto int64Name = listRecord3;
    // Ten hex digits are swapped for ten, so the length stored before the name stays right.
    int64Name.replace(int64Name.find("496E743332"), 10, "496E743634");  // "Int32" -> "Int64"

    std::vector<uint8_t> unknownRecord = empty;
    // Goes in before the final MessageEnd byte, or it would be reported as trailing data instead.
    // 0x12 is the 18 in the message.
    unknownRecord.insert(unknownRecord.end() - 1, 0x12);
    std::vector<uint8_t> trailing = empty;
    trailing.push_back(0x00);
    std::vector<uint8_t> extraObject = empty;
    // A well-formed empty Int32 array with id 99 that nothing refers to.
    const auto extra = FromHex("0F 63000000 00000000 08");
    extraObject.insert(extraObject.end() - 1, extra.begin(), extra.end());

    // Numbers are stored with the lowest byte first: 46000000 is the missing object 70, 00100000
    // asks for 4096 items and FFFFFF7F for 2147483647. BestScoreIsInt64 also adds four zero bytes,
    // since the declared type makes the value eight bytes wide. DuplicateId renames list 5 to 6,
    // an id the next list uses as well.
    return {
        {"WrongClassName", Patch(empty, "04 47616D65", "04 47616E65"), "root object is not a Game"},
        {"RootIsAList", Patch(empty, "00 01000000", "00 03000000"), "root object is not a Game"},
        {"MissingMember", Patch(empty, "09 6465636B3274797065", "09 6465636B3374797065"), "no member deck2type"},
        {"BestScoreIsInt64",
         Patch(Patch(empty, "00 00 03 03 03 03 03 00 00 00 08 08", "00 00 03 03 03 03 03 00 00 00 09 08"),
               "00000000 00000000 09 03000000", "00000000 00000000 00000000 09 03000000"),
         "bestScore is not an Int32"},
        {"DeckDeclaredAsListOfLists",
         Patch(empty, kListOfListOfIntHex + kListOfIntHex + kListOfIntHex,
               kListOfListOfIntHex + kListOfListOfIntHex + kListOfIntHex),
         "deck0 is not a list of Int32"},
        {"ListOfInt64", Patch(empty, listRecord3, int64Name), "not the expected list"},
        {"ItemsOfInt64", Patch(empty, "07 00 00 08 08 08", "07 00 00 09 08 08"), "items of the wrong type"},
        {"ItemsReferToBinaryArray", Patch(empty, "07 00 00 08 08 08 09 08000000", "07 00 00 08 08 08 09 09000000"),
         "items are not an Int32 array"},
        {"SizeBeyondCapacity", Patch(empty, "08 08 08 09 08000000 00000000", "08 08 08 09 08000000 01000000"),
         "claims 1 values in an array of 0"},
        {"NegativeSize", Patch(empty, "08 08 08 09 08000000 00000000", "08 08 08 09 08000000 FFFFFFFF"),
         "claims -1 values"},
        {"MemberRefersToRoot", Patch(empty, "09 03000000 09 04000000", "09 01000000 09 04000000"), "cycle"},
        {"ListRefersToItself", Patch(empty, "08 08 08 09 08000000", "08 08 08 09 03000000"), "cycle"},
        {"AbsurdArrayLength", Patch(empty, "0F 08000000 00000000", "0F 08000000 FFFFFF7F"), "out of range"},
        {"ArrayLongerThanInput", Patch(empty, "0F 08000000 00000000", "0F 08000000 00100000"), "truncated array items"},
        {"AbsurdMemberCount", Patch(empty, "04 47616D65 0A000000", "04 47616D65 FFFFFF0F"), "member count"},
        {"AbsurdStringLength", Patch(empty, "0C 02000000 3F", "0C 02000000 FFFFFFFF07"), "too long"},
        {"AbsurdNullRun", Patch(inner, "0D 03", "0D 04"), "does not fit"},
        {"InvalidUtf8", Patch(empty, "04 47616D65", "04 47C16D65"), "not valid UTF-8"},
        {"DuplicateId", Patch(empty, "01 05000000 03000000", "01 06000000 03000000"), "used twice"},
        {"DanglingReference", Patch(empty, "09 07000000", "09 46000000"), "missing object 70"},
        {"ExtraObject", extraObject, "not part of the Game"},
        {"UnknownRecordType", unknownRecord, "unknown record type 18"},
        {"UntypedClassRecord", Patch(empty, "05 01000000 04 47616D65", "03 01000000 04 47616D65"),
         "ClassWithMembers not accepted"},
        {"InlineArrayAsMember", Patch(empty, "09 03000000 09 04000000", "0F 03000000 00000000 08 09 04000000"),
         "ArraySinglePrimitive not accepted as a member value"},
        {"TrailingBytes", trailing, "after MessageEnd"},
        {"NoMessageEnd", std::vector<uint8_t>(empty.begin(), empty.end() - 1), "truncated"},
        {"FormatVersion2", Patch(empty, "FFFFFFFF 01000000", "FFFFFFFF 02000000"), "unsupported format version"},
        {"NotAStream", FromHex("7B 22 62 65 73 74 22 3A 30 7D"), "does not start with a SerializedStreamHeader"},
        {"Empty", {}, "truncated"},
    };
}

TEST(GameDecode, RejectsMalformedStreams) {
    for (const RejectCase& c : RejectCases()) {
        SCOPED_TRACE(c.name);
        const GameDecodeResult r = DecodeGame(c.bytes);
        EXPECT_FALSE(r);
        // Looks for the expected part only, as the message may hold more around it.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

// Tries every prefix from no bytes up to all but the last, which lacks only the end mark. The game
// holds filled and empty lists, so the cuts fall inside many kinds of records.
TEST(GameDecode, RejectsEveryTruncation) {
    Game g;
    g.matchScore = {{1, 2}, {}};
    g.deck1 = {2, 6, 1};
    g.deck1type = 4;
    const std::vector<uint8_t> bytes = EncodeGame(g);
    for (size_t length = 0; length < bytes.size(); ++length) {
        const GameDecodeResult r = DecodeGame(std::span(bytes.data(), length));
        // Stops at the first accepted prefix, which is enough to find the fault and spares a long
        // list of failures.
        ASSERT_FALSE(r) << "prefix of " << length << " bytes was accepted";
        ASSERT_FALSE(r.error.empty());
    }
}

// A flipped byte must give an error or a game that encodes and decodes to itself.
TEST(GameDecode, SurvivesEveryFlippedByte) {
    Game g;
    g.onBoardValues.assign(36, 2);
    g.matchScore = {{7}};
    g.deck0 = {1, 2};
    g.deck0type = 1;
    const std::vector<uint8_t> bytes = EncodeGame(g);
    // Counts the flips that go unnoticed. The total is compared at the end, so a reader that
    // becomes looser or stricter fails even if each single result looks fine.
    int accepted = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::vector<uint8_t> flipped = bytes;
        // Turns all eight bits over, so the byte is sure to differ from the original.
        flipped[i] ^= 0xFF;
        const GameDecodeResult r = DecodeGame(flipped);
        if (r) {
            ++accepted;
            // An accepted game may hold other values than the original, so it is compared with its
            // own second reading and not with g.
            const GameDecodeResult again = DecodeGame(EncodeGame(*r.game));
            ASSERT_TRUE(again) << again.error;
            EXPECT_EQ(*again.game, *r.game);
        } else {
            EXPECT_FALSE(r.error.empty());
        }
    }
    // Only plain values may change unnoticed: 5 Game ints (20 bytes), 6 list versions (24),
    // the array slots (board 64, deck 4, inner list 4: 288) and the ignored header id (4).
    EXPECT_EQ(accepted, 336);
}

// Prints the lowest byte first, as the stream stores it, so 4000 becomes A00F0000. The space at
// the end lets the pieces be joined directly.
std::string Hex32(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X ", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24);
    return buf;
}

// matchScore with `slots` entries that all refer to one inner list of `values` ints: a few
// kilobytes of input that a reader copying each reference turns into slots x values.
std::vector<uint8_t> SharedInnerList(uint32_t slots, uint32_t values) {
    using namespace test;
    // Objects 3 and 5 to 7, the board and the decks, are empty lists sharing array 8, so only
    // matchScore carries weight. Its array 9 gets as many slots as its list claims to use, and the
    // two must stay equal for the stream to be valid.
    std::string hex =
        kHeaderHex + "0C 02000000 08 56656C7472616E65" + kGameClassHex + "00000000 00000000" + kGameListRefsHex +
        "FFFFFFFF FFFFFFFF FFFFFFFF" + kBoardListClassHex + "09 08000000 00000000 00000000" + kMatchScoreClassHex +
        "09 09000000 " + Hex32(slots) + Hex32(slots) + "01 05000000 03000000 09 08000000 00000000 00000000" +
        "01 06000000 03000000 09 08000000 00000000 00000000" + "01 07000000 03000000 09 08000000 00000000 00000000" +
        "0F 08000000 00000000 08" + "07 09000000 00 01000000 " + Hex32(slots) + "03" + kListOfIntHex;
    // Every slot is a five-byte reference to the same list 0B, which is written once after the
    // array. That is why the input grows with slots plus values and the decoded game with their
    // product.
    for (uint32_t i = 0; i < slots; ++i) hex += "09 0B000000 ";
    // The number is written twice, as the list's size and as its version; the array after it has
    // exactly that many items.
    hex += "01 0B000000 03000000 09 0C000000 " + Hex32(values) + Hex32(values);
    hex += "0F 0C000000 " + Hex32(values) + "08";
    for (uint32_t i = 0; i < values; ++i) hex += "01000000 ";
    return FromHex(hex + kMessageEndHex);
}

TEST(GameDecode, SharedListsDoNotAmplifyWhatIsRead) {
    // A small case first, to show that sharing as such is allowed: three slots give three lists of
    // {1, 1}.
    const GameDecodeResult few = DecodeGame(SharedInnerList(3, 2));
    ASSERT_TRUE(few) << few.error;
    EXPECT_EQ(few.game->matchScore, (std::vector<std::vector<int32_t>>(3, {1, 1})));

    // 4000 slots x 16000 values: 64 million values from 100 KB, refused before any copy.
    const std::vector<uint8_t> bomb = SharedInnerList(4000, 16000);
    // The slots take 4000 * 5 = 20000 bytes and the values 16000 * 4 = 64000, about 84 KB with
    // little else around them.
    EXPECT_LT(bomb.size(), 100000u);
    const GameDecodeResult r = DecodeGame(bomb);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
}

// Whatever is accepted encodes into a stream that reads back the same: many small shared
// lists once re-encoded into more records than the reader took.
TEST(GameDecode, AcceptedGamesEncodeBackIntoAcceptedStreams) {
    // Runs from a single list to thousands. Once decoded, the shared list is a vector of its own
    // in each slot, so the game written back no longer looks like the input.
    for (const uint32_t slots : {1u, 600u, 1024u, 3000u}) {
        SCOPED_TRACE(slots);
        const GameDecodeResult r = DecodeGame(SharedInnerList(slots, 1));
        // Refusing a stream is fine here; the rule binds only what the reader accepts.
        if (!r) continue;
        const GameDecodeResult again = DecodeGame(EncodeGame(*r.game));
        ASSERT_TRUE(again) << again.error;
        EXPECT_EQ(*again.game, *r.game);
    }
}

}  // namespace
}  // namespace veltrane
