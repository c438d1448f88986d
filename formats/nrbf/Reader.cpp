/*
 * Parses a serialized object stream into libraries and objects keyed by id, and refuses whatever
 * it does not accept in full. ReadStream checks the size and turns failures into an error text;
 * Run reads the header and then one record after another until MessageEnd. The handlers share one
 * read position, so each must consume its fields in exact stream order. References are kept as
 * plain ids while reading, because they may point forward, and CheckGraph judges them once all
 * objects are stored. The first failure abandons the whole stream.
 */
#include "formats/nrbf/Reader.h"

#include <algorithm>
#include <map>
#include <new>
#include <string_view>
#include <unordered_set>

namespace veltrane::nrbf {

namespace {

// Thrown only inside this file and always caught by ReadStream.
struct ParseError {
    std::string message;
};

// Names refused record types too, so that RejectRecord can tell a known but unaccepted record from
// an unknown number, for which this returns null.
const char* RecordName(uint8_t type) {
    switch (type) {
        case 0: return "SerializedStreamHeader";
        case 1: return "ClassWithId";
        case 2: return "SystemClassWithMembers";
        case 3: return "ClassWithMembers";
        case 4: return "SystemClassWithMembersAndTypes";
        case 5: return "ClassWithMembersAndTypes";
        case 6: return "BinaryObjectString";
        case 7: return "BinaryArray";
        case 8: return "MemberPrimitiveTyped";
        case 9: return "MemberReference";
        case 10: return "ObjectNull";
        case 11: return "MessageEnd";
        case 12: return "BinaryLibrary";
        case 13: return "ObjectNullMultiple256";
        case 14: return "ObjectNullMultiple";
        case 15: return "ArraySinglePrimitive";
        case 16: return "ArraySingleObject";
        case 17: return "ArraySingleString";
        case 21: return "MethodCall";
        case 22: return "MethodReturn";
        default: return nullptr;
    }
}

// Takes the sequence length from the lead byte, gathers the code point from the bytes after it,
// and then checks its range. An empty text is valid.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<uint8_t>(text[i]);
        int extra = 0;
        uint32_t cp = 0;
        // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and 0xF5 and above would pass
        // U+10FFFF, so none of them is taken as a lead byte.
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its followers must all be present: with extra 2, two remaining bytes
        // are one too few.
        if (text.size() - i <= static_cast<size_t>(extra)) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<uint8_t>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            // Six bits join per byte: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

}  // namespace

class Reader {
public:
    // The input is held as a span and the limits as a reference, so both must outlive the reader.
    Reader(std::span<const uint8_t> input, const ReaderLimits& readerLimits) : data(input), limits(readerLimits) {}

    // Good for one call per reader: the read position is not reset and the stream is moved out at
    // the end.
    Stream Run() {
        ReadHeader();
        for (;;) {
            // Remembered so that an error can point to the record's first byte and not to where
            // reading stopped.
            const size_t recordStart = pos;
            const uint8_t type = ReadByte("record type");
            // Tested before CountRecord, so the end mark does not count towards maxRecords. It
            // must also be the last byte of the input.
            if (type == static_cast<uint8_t>(RecordType::MessageEnd)) {
                if (pos != data.size()) {
                    Fail(pos, std::to_string(data.size() - pos) + " bytes after MessageEnd");
                }
                break;
            }
            CountRecord(recordStart);
            // Only libraries, classes and two kinds of array may stand on their own; a string
            // record, for example, ends in the default case.
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary: ReadLibrary(recordStart); break;
                case RecordType::ClassWithMembersAndTypes: ReadFullClass(recordStart, false); break;
                case RecordType::SystemClassWithMembersAndTypes: ReadFullClass(recordStart, true); break;
                case RecordType::ClassWithId: ReadClassWithId(recordStart); break;
                case RecordType::ArraySinglePrimitive: ReadArraySinglePrimitive(recordStart); break;
                case RecordType::BinaryArray: ReadBinaryArray(recordStart); break;
                default: RejectRecord(recordStart, type, "at top level");
            }
        }
        CheckGraph();
        return std::move(stream);
    }

private:
    [[noreturn]] void Fail(size_t at, const std::string& what) const {
        throw ParseError{"at byte " + std::to_string(at) + ": " + what};
    }

    // Being noreturn, this may end a function or a switch case that would otherwise have to supply
    // a value.
    [[noreturn]] void RejectRecord(size_t at, uint8_t type, const char* where) const {
        const char* name = RecordName(type);
        if (!name) {
            Fail(at, "unknown record type " + std::to_string(type));
        }
        Fail(at, std::string("record ") + name + " not accepted " + where);
    }

    // The subtraction cannot wrap: pos advances only after Need has found enough bytes.
    size_t Remaining() const { return data.size() - pos; }

    // Compares with what is left instead of adding count to pos, a sum that could overflow.
    void Need(size_t count, const char* what) const {
        if (Remaining() < count) {
            Fail(pos, std::string("truncated ") + what);
        }
    }

    uint8_t ReadByte(const char* what) {
        Need(1, what);
        return data[pos++];
    }

    // Puts the bytes together lowest first, whatever the machine's own byte order: 01 02 00 00
    // gives 513. The size must not exceed 8, or the shift would pass the width of the result.
    uint64_t ReadRaw(int size, const char* what) {
        Need(static_cast<size_t>(size), what);
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) {
            v |= static_cast<uint64_t>(data[pos + static_cast<size_t>(i)]) << (8 * i);
        }
        pos += static_cast<size_t>(size);
        return v;
    }

    // The four bytes become a 32-bit pattern before the sign is applied, so FF FF FF FF reads as
    // -1.
    int32_t ReadInt32(const char* what) { return static_cast<int32_t>(static_cast<uint32_t>(ReadRaw(4, what))); }

    // The length comes first, in groups of seven bits with the lowest group leading; a set high
    // bit means that another byte follows. AC 02 is 44 + 2 * 128 = 300.
    std::string ReadString(const char* what) {
        const size_t start = pos;
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = ReadByte(what);
            // The fifth byte may add only bits 28 to 30. A larger one would push the length past
            // 31 bits or announce a sixth byte, so the loop ends here at the latest.
            if (shift == 28 && b > 0x07) {
                Fail(start, std::string("bad length prefix of ") + what);
            }
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                break;
            }
        }
        // The limit and the remaining input are both checked before the copy, so a false length
        // cannot cause a large allocation.
        if (length > static_cast<uint32_t>(limits.maxStringBytes)) {
            Fail(start, std::string(what) + " of " + std::to_string(length) + " bytes is too long");
        }
        Need(length, what);
        std::string text(reinterpret_cast<const char*>(data.data() + pos), length);
        pos += length;
        if (!IsValidUtf8(text)) {
            Fail(start, std::string(what) + " is not valid UTF-8");
        }
        return text;
    }

    int32_t ReadId(const char* what) {
        const size_t at = pos;
        const int32_t id = ReadInt32(what);
        if (id <= 0) {
            Fail(at, std::string(what) + " " + std::to_string(id) + " is not positive");
        }
        return id;
    }

    void CountRecord(size_t at) {
        if (++recordCount > limits.maxRecords) {
            Fail(at, "more than " + std::to_string(limits.maxRecords) + " records");
        }
    }

    // Objects and libraries share one set of ids. This only checks; the id becomes taken when the
    // caller stores its finished record.
    void ClaimId(size_t at, int32_t id) {
        if (stream.objects.count(id) || stream.libraries.count(id)) {
            Fail(at, "id " + std::to_string(id) + " used twice");
        }
    }

    void ReadHeader() {
        const uint8_t type = ReadByte("header");
        if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail(0, "stream does not start with a SerializedStreamHeader");
        }
        // The header id is stored without a check, while the root id must be positive and is
        // looked up in CheckGraph.
        stream.rootId = ReadInt32("header root id");
        stream.headerId = ReadInt32("header id");
        const int32_t major = ReadInt32("header major version");
        const int32_t minor = ReadInt32("header minor version");
        if (major != 1 || minor != 0) {
            // The major version starts at byte 9, after the type byte and two four-byte ids.
            Fail(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        if (stream.rootId <= 0) {
            Fail(1, "root id " + std::to_string(stream.rootId) + " is not positive");
        }
    }

    // Classes and arrays may name only libraries already stored, so a library record has to
    // precede its first use.
    void ReadLibrary(size_t at) {
        const int32_t id = ReadId("library id");
        ClaimId(at, id);
        Library library{id, ReadString("library name")};
        stream.libraries.emplace(id, std::move(library));
    }

    PrimitiveType ReadPrimitiveType(bool valueCarrying) {
        const size_t at = pos;
        const uint8_t t = ReadByte("primitive type");
        const auto type = static_cast<PrimitiveType>(t);
        if (t < 1 || t > 18 || t == 4) {
            Fail(at, "unknown primitive type " + std::to_string(t));
        }
        // Values are read by their fixed size, so a type for which PrimitiveSize gives 0 cannot be
        // accepted where values follow.
        if (valueCarrying && PrimitiveSize(type) == 0) {
            Fail(at, "primitive type " + std::to_string(t) + " not supported here");
        }
        return type;
    }

    BinaryType ReadBinaryType() {
        const size_t at = pos;
        const uint8_t t = ReadByte("binary type");
        if (t > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
            Fail(at, "unknown binary type " + std::to_string(t));
        }
        return static_cast<BinaryType>(t);
    }

    // How much follows depends on the binary type: a primitive type, a class name, or a class name
    // with a library id. For the remaining types nothing is stored, so no byte may be consumed.
    void ReadAdditionalInfo(MemberType& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: type.primitiveType = ReadPrimitiveType(true); break;
            case BinaryType::SystemClass: type.typeName = ReadString("type name"); break;
            case BinaryType::Class: {
                type.typeName = ReadString("type name");
                const size_t at = pos;
                type.libraryId = ReadId("library id");
                if (!stream.libraries.count(type.libraryId)) {
                    Fail(at, "unknown library " + std::to_string(type.libraryId));
                }
                break;
            }
            default: break;
        }
    }

    // Reads a class description together with its first object: id, name, member names, member
    // types, library for a non-system class, then the values. Later ClassWithId records refer back
    // to this description by the object's id.
    void ReadFullClass(size_t at, bool system) {
        auto metadata = std::make_shared<ClassMetadata>();
        metadata->systemClass = system;
        const int32_t id = ReadId("object id");
        ClaimId(at, id);
        metadata->name = ReadString("class name");
        const size_t countAt = pos;
        const int32_t count = ReadInt32("member count");
        // Each member needs at least a name length byte and a type byte.
        if (count < 0 || count > limits.maxMembers || static_cast<size_t>(count) * 2 > Remaining()) {
            Fail(countAt, "member count " + std::to_string(count) + " out of range");
        }
        metadata->memberNames.reserve(static_cast<size_t>(count));
        std::unordered_set<std::string> seen;
        for (int32_t i = 0; i < count; ++i) {
            const size_t nameAt = pos;
            std::string name = ReadString("member name");
            // The set takes a copy, so the name can still be quoted in the error or moved into the
            // list below.
            if (!seen.insert(name).second) {
                Fail(nameAt, "member name \"" + name + "\" used twice");
            }
            metadata->memberNames.push_back(std::move(name));
        }
        metadata->memberTypes.resize(static_cast<size_t>(count));
        // The stream lists the binary types of all members first and their additional info
        // afterwards. A single loop would take the second member's type for the first one's info.
        for (MemberType& type : metadata->memberTypes) {
            type.binaryType = ReadBinaryType();
        }
        for (MemberType& type : metadata->memberTypes) {
            ReadAdditionalInfo(type);
        }
        if (!system) {
            const size_t libAt = pos;
            metadata->libraryId = ReadId("library id");
            if (!stream.libraries.count(metadata->libraryId)) {
                Fail(libAt, "unknown library " + std::to_string(metadata->libraryId));
            }
        }
        // Passing the object's own id as the metadata id marks it as a full class record;
        // ReadClassWithId tests for exactly that.
        ReadClassValues(id, id, std::move(metadata));
    }

    void ReadClassWithId(size_t at) {
        const int32_t id = ReadId("object id");
        ClaimId(at, id);
        const size_t metaAt = pos;
        const int32_t metadataId = ReadId("metadata id");
        const ClassRecord* source = stream.FindClass(metadataId);
        // Must name an earlier full class record.
        if (!source || source->metadataId != source->objectId) {
            Fail(metaAt, "metadata id " + std::to_string(metadataId) + " names no earlier class record");
        }
        // Objects of one class share a single description through the shared pointer; only their
        // values are read anew.
        ReadClassValues(id, metadataId, source->metadata);
    }

    // Accepts a reference or a single null and no nested record, so reading never recurses,
    // however the objects are linked.
    Value ReadReferenceOrNull(const char* where) {
        const size_t at = pos;
        const uint8_t type = ReadByte("member value");
        if (type == static_cast<uint8_t>(RecordType::MemberReference)) {
            return Value::Reference(ReadId("reference id"));
        }
        if (type == static_cast<uint8_t>(RecordType::ObjectNull)) {
            return Value::Null();
        }
        RejectRecord(at, type, where);
    }

    Value ReadPrimitiveValue(PrimitiveType type) {
        Value v;
        v.kind = Value::Kind::Primitive;
        v.primitiveType = type;
        // The raw bits are kept without sign extension: a two-byte -1 is stored as 0xFFFF, and
        // primitiveType tells how to read it.
        v.bits = ReadRaw(PrimitiveSize(type), "primitive value");
        return v;
    }

    // Values come in member order without names. A primitive has no record byte in front, while
    // every other value starts with one, so a wrong member type would shift all that follows.
    void ReadClassValues(int32_t id, int32_t metadataId, std::shared_ptr<const ClassMetadata> metadata) {
        ClassRecord record;
        record.objectId = id;
        record.metadataId = metadataId;
        record.values.reserve(metadata->memberTypes.size());
        for (const MemberType& type : metadata->memberTypes) {
            if (type.binaryType == BinaryType::Primitive) {
                record.values.push_back(ReadPrimitiveValue(type.primitiveType));
            } else {
                record.values.push_back(ReadReferenceOrNull("as a member value"));
            }
        }
        // Moved only after the loop, which still reads the member types through this pointer.
        record.metadata = std::move(metadata);
        stream.objects.emplace(id, std::move(record));
    }

    // A length of zero is accepted; the limit applies to each length by itself.
    int32_t ReadLength(const char* what) {
        const size_t at = pos;
        const int32_t length = ReadInt32(what);
        if (length < 0 || length > limits.maxArrayLength) {
            Fail(at, std::string(what) + " " + std::to_string(length) + " out of range");
        }
        return length;
    }

    void ReadArraySinglePrimitive(size_t at) {
        PrimitiveArrayRecord record;
        record.objectId = ReadId("object id");
        ClaimId(at, record.objectId);
        record.length = ReadLength("array length");
        record.primitiveType = ReadPrimitiveType(true);
        const size_t size =
            static_cast<size_t>(record.length) * static_cast<size_t>(PrimitiveSize(record.primitiveType));
        // Checked before the items are copied, so a length larger than the input fails without
        // allocating for it.
        Need(size, "array items");
        record.bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                            data.begin() + static_cast<std::ptrdiff_t>(pos + size));
        pos += size;
        stream.objects.emplace(record.objectId, std::move(record));
    }

    // Reads the shape, the element type and then the items. Slots are numbered through all
    // dimensions in stream order; null slots are not stored, so a slot absent from presentSlots is
    // null.
    void ReadBinaryArray(size_t at) {
        BinaryArrayRecord record;
        record.objectId = ReadId("object id");
        ClaimId(at, record.objectId);
        const size_t typeAt = pos;
        const uint8_t arrayType = ReadByte("array type");
        if (arrayType > static_cast<uint8_t>(BinaryArrayType::RectangularOffset)) {
            Fail(typeAt, "unknown array type " + std::to_string(arrayType));
        }
        record.arrayType = static_cast<BinaryArrayType>(arrayType);
        const size_t rankAt = pos;
        const int32_t rank = ReadInt32("array rank");
        if (rank < 1 || rank > 32 || (record.arrayType == BinaryArrayType::Single && rank != 1)) {
            Fail(rankAt, "array rank " + std::to_string(rank) + " out of range");
        }
        record.slotCount = 1;
        for (int32_t i = 0; i < rank; ++i) {
            const size_t lengthAt = pos;
            const int32_t length = ReadLength("array length");
            record.lengths.push_back(length);
            record.slotCount *= length;
            // Checked after each factor, so the product cannot grow unnoticed over up to 32
            // lengths. Lengths 3 and 4 give 12 slots, and a length of 0 makes the whole array
            // empty.
            if (record.slotCount > limits.maxArrayLength) {
                Fail(lengthAt, "array of more than " + std::to_string(limits.maxArrayLength) + " slots");
            }
        }
        // Relies on the array kinds with lower bounds being numbered from SingleOffset upwards.
        // Bounds may be negative, hence ReadInt32 and not ReadLength.
        if (record.arrayType >= BinaryArrayType::SingleOffset) {
            for (int32_t i = 0; i < rank; ++i) {
                record.lowerBounds.push_back(ReadInt32("array lower bound"));
            }
        }
        record.elementType.binaryType = ReadBinaryType();
        ReadAdditionalInfo(record.elementType);

        if (record.elementType.binaryType == BinaryType::Primitive) {
            const int size = PrimitiveSize(record.elementType.primitiveType);
            // The whole array is checked up front, so a short input fails before the slot list is
            // built.
            Need(static_cast<size_t>(record.slotCount) * static_cast<size_t>(size), "array items");
            for (int64_t slot = 0; slot < record.slotCount; ++slot) {
                record.presentSlots.emplace_back(slot, ReadPrimitiveValue(record.elementType.primitiveType));
            }
        } else {
            // Advances by slots, not by records, since one null record can cover several. In an
            // array of 5, a reference, a null run of 3 and a reference fill slots 0 and 4.
            for (int64_t slot = 0; slot < record.slotCount;) {
                const size_t itemAt = pos;
                const uint8_t type = ReadByte("array item");
                int64_t nulls = 0;
                switch (static_cast<RecordType>(type)) {
                    case RecordType::MemberReference:
                        record.presentSlots.emplace_back(slot, Value::Reference(ReadId("reference id")));
                        ++slot;
                        // Goes on with the next slot of the loop and skips the null handling below
                        // the switch.
                        continue;
                    case RecordType::ObjectNull: nulls = 1; break;
                    case RecordType::ObjectNullMultiple256: nulls = ReadByte("null count"); break;
                    case RecordType::ObjectNullMultiple: nulls = ReadInt32("null count"); break;
                    default: RejectRecord(itemAt, type, "as an array item");
                }
                // A run of 0 would make no progress and a negative one, possible with the signed
                // count, would step back over filled slots. A run may reach the end of the array
                // but not pass it.
                if (nulls < 1 || nulls > record.slotCount - slot) {
                    Fail(itemAt, "null run of " + std::to_string(nulls) + " does not fit the array");
                }
                slot += nulls;
            }
        }
        stream.objects.emplace(record.objectId, std::move(record));
    }

    // Replaces the content of out, so one vector can serve many records. Arrays of primitives add
    // nothing, as they hold no references.
    static void AddReferences(const ObjectRecord& record, std::vector<int32_t>& out) {
        out.clear();
        auto add = [&out](const Value& v) {
            if (v.kind == Value::Kind::Reference) {
                out.push_back(v.reference);
            }
        };
        if (const auto* c = std::get_if<ClassRecord>(&record)) {
            for (const Value& v : c->values) {
                add(v);
            }
        } else if (const auto* a = std::get_if<BinaryArrayRecord>(&record)) {
            for (const auto& [slot, v] : a->presentSlots) {
                add(v);
            }
        }
    }

    // Every reference must name an object; the graph below the root must be acyclic and
    // no deeper than the limit. Iterative, so hostile input cannot exhaust the call stack.
    void CheckGraph() {
        if (!stream.Find(stream.rootId)) {
            throw ParseError{"root object " + std::to_string(stream.rootId) + " is missing"};
        }
        std::vector<int32_t> refs;
        // Covers every object, even those the root does not reach. The walk below depends on it:
        // it dereferences what Find returns for each child without a further test.
        for (const auto& [id, record] : stream.objects) {
            AddReferences(record, refs);
            for (int32_t target : refs) {
                if (!stream.objects.count(target)) {
                    const char* what = stream.libraries.count(target) ? "library" : "missing object";
                    throw ParseError{"object " + std::to_string(id) + " refers to " + what + " " +
                                     std::to_string(target)};
                }
            }
        }

        // One object on the current path: its references and the position of the next one to
        // follow, which together replace a call frame of a recursive walk.
        struct Frame {
            int32_t id;
            std::vector<int32_t> children;
            size_t next = 0;
            int32_t height = 0;  // longest path below this object
        };
        // Objects may be shared, and the stored height spares a second walk below them. Without
        // it, a chain in which each object refers twice to the next would double the work at every
        // step.
        std::map<int32_t, int32_t> doneHeight;  // objects fully explored
        // Holds the same ids as path, for a quick cycle test.
        std::unordered_set<int32_t> onPath;
        std::vector<Frame> path;
        auto enter = [&](int32_t id) {
            Frame frame{id, {}, 0, 0};
            AddReferences(*stream.Find(id), frame.children);
            path.push_back(std::move(frame));
            onPath.insert(id);
            // The root alone is at depth 0, so a path of n objects is n - 1 references deep.
            if (static_cast<int32_t>(path.size()) - 1 > limits.maxDepth) {
                throw ParseError{"references nest deeper than " + std::to_string(limits.maxDepth)};
            }
        };
        enter(stream.rootId);
        while (!path.empty()) {
            // This refers into path, and enter may reallocate that vector, so top must not be used
            // after a call to enter.
            Frame& top = path.back();
            if (top.next < top.children.size()) {
                const int32_t child = top.children[top.next++];
                // A child on the path is the object itself or one of its ancestors: with 1 to 2
                // and 2 to 1, the walk stops at object 2.
                if (onPath.count(child)) {
                    throw ParseError{"object " + std::to_string(top.id) + " refers back to " + std::to_string(child) +
                                     " (cycle)"};
                }
                auto done = doneHeight.find(child);
                if (done != doneHeight.end()) {
                    top.height = std::max(top.height, done->second + 1);
                    // The child would lie path.size() references below the root, with its own
                    // longest path below that. Three objects on the path and a stored height of 2
                    // make a depth of 5.
                    if (static_cast<int32_t>(path.size()) + done->second > limits.maxDepth) {
                        throw ParseError{"references nest deeper than " + std::to_string(limits.maxDepth)};
                    }
                    continue;
                }
                enter(child);
                continue;
            }
            // Copied first, because pop_back destroys the frame that top refers to.
            const int32_t id = top.id;
            const int32_t height = top.height;
            path.pop_back();
            onPath.erase(id);
            doneHeight[id] = height;
            if (!path.empty()) {
                // Seen from the parent, the longest path through this child is one reference
                // longer.
                path.back().height = std::max(path.back().height, height + 1);
            }
        }
    }

    std::span<const uint8_t> data;
    const ReaderLimits& limits;
    size_t pos = 0;
    int32_t recordCount = 0;
    Stream stream;
};

// The only way in: no ParseError leaves it. The stream is assigned only after Run has returned, so
// a failure never delivers a half-read one.
ReadResult ReadStream(std::span<const uint8_t> bytes, const ReaderLimits& limits) {
    ReadResult result;
    if (bytes.size() > limits.maxInputBytes) {
        result.error = "stream of " + std::to_string(bytes.size()) + " bytes is larger than " +
                       std::to_string(limits.maxInputBytes);
        return result;
    }
    try {
        Reader reader(bytes, limits);
        result.stream = reader.Run();
    } catch (const ParseError& e) {
        result.error = e.message;
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like a malformed stream, so the caller has one kind of
        // failure to handle.
        result.error = "out of memory";
    }
    return result;
}

}  // namespace veltrane::nrbf
