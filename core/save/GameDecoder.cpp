/*
 * Turns the bytes of a saved game into a Game in two stages. The stream reader first parses the
 * bytes into records under tight limits; GameDecoder then walks from the root record along the one
 * shape a saved game may have, checking types before it reads values. A mismatch is thrown as
 * DecodeError and becomes an error text in DecodeGame. DecodeSavedGame adds the check against the
 * board size.
 */
#include "core/save/GameCodec.h"
#include "core/save/GameDamage.h"
#include "core/save/GameLayout.h"
#include "core/save/ListTypeNames.h"
#include "formats/nrbf/Reader.h"

#include <array>
#include <new>
#include <set>

namespace veltrane {

namespace {

using nrbf::BinaryType;
using nrbf::ClassRecord;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

// Thrown only inside this file and always caught by DecodeGame.
struct DecodeError {
    std::string message;
};

// Marked noreturn because the checks below go on to use pointers and indexes that are valid only
// if Fail does not come back.
[[noreturn]] void Fail(const std::string& message) { throw DecodeError{message}; }

bool IsInt32Member(const MemberType& type) {
    return type.binaryType == BinaryType::Primitive && type.primitiveType == PrimitiveType::Int32;
}

// The name test is a parameter because several list and array types share this check and differ
// only in the accepted type name.
bool IsSystemClass(const MemberType& type, bool (*nameCheck)(std::string_view)) {
    return type.binaryType == BinaryType::SystemClass && nameCheck(type.typeName);
}

// Bounds of what a saved game decodes to, chosen so that whatever is accepted encodes back
// into a stream the reader accepts: a board is at most 64 values, decks 4 each.
constexpr int64_t kMaxDecodedValues = 1 << 16;
// Bounds the outer matchScore list alone; the inner lists count against the value budget.
constexpr int32_t kMaxInnerLists = 1024;

// Walks the decoded stream from the root along the fixed shape of a saved game:
// Game -> lists -> arrays -> (matchScore only) inner lists -> arrays.
class GameDecoder {
public:
    // Only a reference is kept, so the stream must outlive the decoder.
    explicit GameDecoder(const nrbf::Stream& decoded) : stream(decoded) {}

    Game Decode() {
        // The record must be the stream's root and carry the game's class name; a system class of
        // that name is refused as well.
        const ClassRecord* root = stream.FindClass(stream.rootId);
        if (!root || root->metadata->systemClass || root->metadata->name != savelayout::kGameClassName) {
            Fail("root object is not a Game");
        }
        Visit(root->objectId);
        const nrbf::ClassMetadata& meta = *root->metadata;
        // Maps the fixed order of kGameMembers to positions in this record, so members[0] is
        // bestScore wherever the file put it.
        const auto members = MatchMembers(meta, savelayout::kGameMembers, "Game");

        Game game;
        game.bestScore = Int32Member(*root, members[0], "bestScore");
        game.totalScore = Int32Member(*root, members[1], "totalScore");
        game.onBoardValues = IntListMember(*root, members[2], "onBoardValues");
        game.matchScore = ListOfListsMember(*root, members[3], "matchScore");
        game.deck0 = IntListMember(*root, members[4], "deck0");
        game.deck1 = IntListMember(*root, members[5], "deck1");
        game.deck2 = IntListMember(*root, members[6], "deck2");
        game.deck0type = Int32Member(*root, members[7], "deck0type");
        game.deck1type = Int32Member(*root, members[8], "deck1type");
        game.deck2type = Int32Member(*root, members[9], "deck2type");

        // Each object reached was entered in visited once, so a smaller set than the stream's
        // object count means that something hangs loose from the Game. This has to come after all
        // members are read.
        if (visited.size() != stream.ObjectCount()) {
            Fail("stream holds " + std::to_string(stream.ObjectCount() - visited.size()) +
                 " objects that are not part of the Game");
        }
        return game;
    }

private:
    // A set, because two members may refer to the same list, which must count as one object.
    void Visit(int32_t id) { visited.insert(id); }

    /// Index in the record of each expected member; every one must be present, no others.
    template <size_t N>
    static std::array<size_t, N> MatchMembers(const nrbf::ClassMetadata& meta,
                                              const std::array<std::string_view, N>& names, const char* what) {
        // With the count equal to N, finding all N distinct names below also proves that there is
        // no extra member.
        if (meta.memberNames.size() != N) {
            Fail(std::string(what) + " has " + std::to_string(meta.memberNames.size()) + " members, expected " +
                 std::to_string(N));
        }
        std::array<size_t, N> index{};
        for (size_t i = 0; i < N; ++i) {
            const int at = meta.MemberIndex(names[i]);
            if (at < 0) {
                Fail(std::string(what) + " has no member " + std::string(names[i]));
            }
            index[i] = static_cast<size_t>(at);
        }
        return index;
    }

    // The declared type is checked before the value is read as an Int32. The name serves only the
    // error text.
    static int32_t Int32Member(const ClassRecord& record, size_t index, const char* name) {
        if (!IsInt32Member(record.metadata->memberTypes[index])) {
            Fail(std::string("member ") + name + " is not an Int32");
        }
        return record.values[index].AsInt32();
    }

    // This checks the type the member declares; ListRecord then checks the object it really points
    // to, since the two are stored separately in the stream.
    std::vector<int32_t> IntListMember(const ClassRecord& record, size_t index, const char* name) {
        if (!IsSystemClass(record.metadata->memberTypes[index], savenames::IsListOfInt)) {
            Fail(std::string("member ") + name + " is not a list of Int32");
        }
        return IntList(record.values[index], name);
    }

    std::vector<std::vector<int32_t>> ListOfListsMember(const ClassRecord& record, size_t index, const char* name) {
        if (!IsSystemClass(record.metadata->memberTypes[index], savenames::IsListOfListOfInt)) {
            Fail(std::string("member ") + name + " is not a list of lists of Int32");
        }
        return ListOfLists(record.values[index], name);
    }

    /// The list record a member refers to, its layout checked; nullptr for a null member.
    const ClassRecord* ListRecord(const Value& value, bool (*nameCheck)(std::string_view),
                                  bool (*itemsCheck)(const MemberType&), const std::string& what,
                                  std::array<size_t, 3>& members) {
        // The members array is left as it was here, so callers must test for nullptr before using
        // it.
        if (value.kind == Value::Kind::Null) {
            return nullptr;  // a null list reads as an empty one
        }
        const ClassRecord* list = stream.FindClass(value.reference);
        if (!list || !list->metadata->systemClass || !nameCheck(list->metadata->name)) {
            Fail(what + " refers to object " + std::to_string(value.reference) + ", which is not the expected list");
        }
        Visit(list->objectId);
        // The positions come back in the order items, size, version, whatever order the record
        // has. The callers use the first two; the version is only checked for its type.
        members = MatchMembers(*list->metadata, savelayout::kListMembers, what.c_str());
        if (!itemsCheck(list->metadata->memberTypes[members[0]])) {
            Fail(what + " has items of the wrong type");
        }
        if (!IsInt32Member(list->metadata->memberTypes[members[1]]) ||
            !IsInt32Member(list->metadata->memberTypes[members[2]])) {
            Fail(what + " has a size or version that is not an Int32");
        }
        // A null list is accepted as empty, but a list that exists must have an item array, even
        // for size 0.
        if (list->values[members[0]].kind != Value::Kind::Reference) {
            Fail(what + " has no item array");
        }
        return list;
    }

    // A growing list keeps spare capacity, so 5 values in an array of 8 are normal and only the
    // first 5 are read. A negative size, or 9 in that array, is refused before it can size a
    // vector or index the array.
    static int32_t ListSize(const ClassRecord& list, size_t member, int64_t capacity, const std::string& what) {
        const int32_t size = list.values[member].AsInt32();
        if (size < 0 || size > capacity) {
            Fail(what + " claims " + std::to_string(size) + " values in an array of " + std::to_string(capacity));
        }
        return size;
    }

    // Also reads the inner lists of matchScore, so one list may be read several times; visited and
    // the budget treat that differently, the first counting it once and the second each time.
    std::vector<int32_t> IntList(const Value& value, const std::string& what) {
        std::array<size_t, 3> m{};
        const ClassRecord* list = ListRecord(
            value, savenames::IsListOfInt,
            [](const MemberType& t) {
                return t.binaryType == BinaryType::PrimitiveArray && t.primitiveType == PrimitiveType::Int32;
            },
            what, m);
        if (!list) {
            return {};
        }
        const int32_t arrayId = list->values[m[0]].reference;
        const nrbf::PrimitiveArrayRecord* array = stream.FindPrimitiveArray(arrayId);
        if (!array || array->primitiveType != PrimitiveType::Int32) {
            Fail(what + " items are not an Int32 array");
        }
        Visit(arrayId);
        const int32_t size = ListSize(*list, m[1], array->length, what);
        // Paid before the vector is made, so a refused size allocates nothing.
        Spend(size, what);
        std::vector<int32_t> values(static_cast<size_t>(size));
        for (int32_t i = 0; i < size; ++i) {
            values[static_cast<size_t>(i)] = array->Int32At(i);
        }
        return values;
    }

    // Goes exactly one level deeper, through IntList, so references that form a loop cannot make
    // the walk endless.
    std::vector<std::vector<int32_t>> ListOfLists(const Value& value, const std::string& what) {
        std::array<size_t, 3> m{};
        const ClassRecord* list = ListRecord(
            value, savenames::IsListOfListOfInt,
            [](const MemberType& t) { return IsSystemClass(t, savenames::IsArrayOfListOfInt); }, what, m);
        if (!list) {
            return {};
        }
        const int32_t arrayId = list->values[m[0]].reference;
        const nrbf::BinaryArrayRecord* array = stream.FindBinaryArray(arrayId);
        if (!array || array->arrayType != nrbf::BinaryArrayType::Single ||
            !IsSystemClass(array->elementType, savenames::IsListOfInt)) {
            Fail(what + " items are not an array of lists of Int32");
        }
        Visit(arrayId);
        const int32_t size = ListSize(*list, m[1], array->slotCount, what);
        if (size > kMaxInnerLists) {
            Fail(what + " holds " + std::to_string(size) + " lists, more than " + std::to_string(kMaxInnerLists));
        }
        // The outer slots are paid for too, as each becomes a vector even when it stays empty.
        Spend(size, what);
        // Made at full size first, so a slot with no entry in presentSlots remains an empty list
        // and the others keep their positions.
        std::vector<std::vector<int32_t>> lists(static_cast<size_t>(size));
        // Slots past the size belong to spare capacity and are not read.
        for (const auto& [slot, item] : array->presentSlots) {
            if (slot < size) {
                lists[static_cast<size_t>(slot)] = IntList(item, what + " entry " + std::to_string(slot));
            }
        }
        return lists;
    }

    /// Many slots may refer to one list, and each is read as its own copy: what is read is
    /// bounded by a budget of values, not by the input's size.
    void Spend(int32_t count, const std::string& what) {
        // One budget serves the whole game. If 1000 slots share a list of 100 values, the outer
        // list takes 1000 of the 65536 and each slot 100 more, so reading the 646th slot fails.
        budget -= count;
        if (budget < 0) {
            Fail(what + " takes the saved game past " + std::to_string(kMaxDecodedValues) + " values");
        }
    }

    // Filled by Visit during the walk and compared with the stream's object count at its end.
    const nrbf::Stream& stream;
    std::set<int32_t> visited;
    int64_t budget = kMaxDecodedValues;
};

// These apply while the bytes are parsed, before GameDecoder sees anything. A Game has 10 members
// and a list 3, so 16 leaves room for both.
nrbf::ReaderLimits SavedGameLimits() {
    nrbf::ReaderLimits limits;
    limits.maxInputBytes = kMaxSavedGameBytes;
    limits.maxRecords = 4096;
    limits.maxStringBytes = 512;
    limits.maxMembers = 16;
    limits.maxArrayLength = 1 << 16;
    limits.maxDepth = 4;  // Game -> list -> array -> inner list -> array
    return limits;
}

}  // namespace

GameDecodeResult DecodeGame(std::span<const uint8_t> bytes) {
    GameDecodeResult result;
    const nrbf::ReadResult read = nrbf::ReadStream(bytes, SavedGameLimits());
    if (!read) {
        result.error = "not a saved game: " + read.error;
        return result;
    }
    try {
        // The game is assigned only when Decode returns, so after an exception the result has an
        // error and no game, not a half-filled one.
        result.game = GameDecoder(*read.stream).Decode();
    } catch (const DecodeError& e) {
        result.error = "not a saved game: " + e.message;
    } catch (const std::bad_alloc&) {
        // Running out of memory in the walk is reported like any other unusable file.
        result.error = "not a saved game: out of memory";
    }
    return result;
}

GameDecodeResult DecodeSavedGame(std::span<const uint8_t> bytes, int32_t boardSize) {
    GameDecodeResult result = DecodeGame(bytes);
    if (result.game) {
        if (auto damage = FindGameDamage(*result.game, boardSize)) {
            // The decoded game is dropped, so the result tests false and a caller cannot restore a
            // damaged game by overlooking the error text.
            result.game.reset();
            result.error = "damaged saved game: " + *damage;
        }
    }
    return result;
}

}  // namespace veltrane
