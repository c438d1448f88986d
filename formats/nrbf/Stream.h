#pragma once

// The decoded content of an MS-NRBF object stream: every object record by id, with the
// references between them left as ids so that callers resolve them against the schema
// they expect.

#include "formats/nrbf/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace veltrane::nrbf {

/// One member value or one array slot.
struct Value {
    enum class Kind : uint8_t { Primitive, Reference, Null };

    Kind kind = Kind::Null;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // when Primitive
    uint64_t bits = 0;                                   // raw little-endian value, zero-extended
    int32_t reference = 0;                               // when Reference: the object id

    static Value Null() { return {}; }
    static Value Reference(int32_t id) { return {Kind::Reference, PrimitiveType::Int32, 0, id}; }
    static Value Int32(int32_t v) { return {Kind::Primitive, PrimitiveType::Int32, static_cast<uint32_t>(v), 0}; }

    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
};

struct Library {
    int32_t id = 0;
    std::string name;
};

/// ClassWithMembersAndTypes, SystemClassWithMembersAndTypes or ClassWithId.
struct ClassRecord {
    int32_t objectId = 0;
    std::shared_ptr<const ClassMetadata> metadata;
    int32_t metadataId = 0;     // the record whose metadata this is (itself for a full record)
    std::vector<Value> values;  // in member order
};

/// ArraySinglePrimitive: the items kept as raw little-endian bytes.
struct PrimitiveArrayRecord {
    int32_t objectId = 0;
    PrimitiveType primitiveType = PrimitiveType::Int32;
    int32_t length = 0;
    std::vector<uint8_t> bytes;

    int32_t Int32At(int32_t index) const;
};

/// BinaryArray. Only non-null slots are stored, so a huge run of nulls costs nothing.
struct BinaryArrayRecord {
    int32_t objectId = 0;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;  // only for the *Offset array types
    MemberType elementType;
    int64_t slotCount = 0;                                // product of the lengths
    std::vector<std::pair<int64_t, Value>> presentSlots;  // (slot, value) in slot order; other slots are null
};

using ObjectRecord = std::variant<ClassRecord, PrimitiveArrayRecord, BinaryArrayRecord>;

class Stream {
public:
    int32_t rootId = 0;
    int32_t headerId = 0;

    const ObjectRecord* Find(int32_t id) const;
    const ClassRecord* FindClass(int32_t id) const;
    const PrimitiveArrayRecord* FindPrimitiveArray(int32_t id) const;
    const BinaryArrayRecord* FindBinaryArray(int32_t id) const;
    const Library* FindLibrary(int32_t id) const;

    size_t ObjectCount() const { return objects.size(); }

private:
    friend class Reader;
    std::map<int32_t, ObjectRecord> objects;
    std::map<int32_t, Library> libraries;
};

/// Id of any object record.
int32_t ObjectIdOf(const ObjectRecord& record);

}  // namespace veltrane::nrbf
