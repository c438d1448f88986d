/*
 * Serialises records by appending them to one growing byte buffer, each starting with its record
 * type byte. Small helpers emit integers, strings and class descriptions, and the record methods
 * combine them in wire order. Class and BinaryArray records get only their leading part here, so
 * the caller must follow them with the member values or slots, in order.
 */
#include "formats/nrbf/Writer.h"

#include <cassert>

namespace veltrane::nrbf {

// Low byte first whatever the host byte order: 300 becomes 2C 01 00 00. Going through unsigned
// keeps the bit pattern of negative values, so -1 becomes FF FF FF FF.
void Writer::WriteInt32(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    bytes.push_back(static_cast<uint8_t>(v >> 16));
    bytes.push_back(static_cast<uint8_t>(v >> 24));
}

void Writer::WriteLengthPrefixedString(std::string_view text) {
    // Byte count in 7-bit groups, least significant first; bit 7 marks a following group.
    auto length = static_cast<uint32_t>(text.size());
    assert(text.size() <= 0x7FFFFFFFu);
    while (length >= 0x80) {
        // The cast keeps only the low seven bits plus the marker. A length of 300 writes AC,
        // shifts down to 2, and the line after the loop writes 02. An empty text skips the loop
        // and writes a single 00.
        WriteByte(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    WriteByte(static_cast<uint8_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

void Writer::WriteHeader(int32_t rootId, int32_t headerId) {
    WriteByte(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    WriteInt32(rootId);
    WriteInt32(headerId);
    WriteInt32(1);  // major version
    WriteInt32(0);  // minor version
}

void Writer::WriteBinaryLibrary(int32_t libraryId, std::string_view name) {
    WriteByte(static_cast<uint8_t>(RecordType::BinaryLibrary));
    WriteInt32(libraryId);
    WriteLengthPrefixedString(name);
}

void Writer::WriteClassInfo(int32_t objectId, const ClassMetadata& metadata) {
    // The count written below comes from the names, while the type bytes come from memberTypes.
    // Unequal sizes would make a reader lose its place in the record.
    assert(metadata.memberNames.size() == metadata.memberTypes.size());
    WriteInt32(objectId);
    WriteLengthPrefixedString(metadata.name);
    WriteInt32(static_cast<int32_t>(metadata.memberNames.size()));
    for (const std::string& name : metadata.memberNames) {
        WriteLengthPrefixedString(name);
    }
}

void Writer::WriteAdditionalInfo(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: WriteByte(static_cast<uint8_t>(type.primitiveType)); break;
        case BinaryType::SystemClass: WriteLengthPrefixedString(type.typeName); break;
        case BinaryType::Class:
            WriteLengthPrefixedString(type.typeName);
            WriteInt32(type.libraryId);
            break;
        default: break;  // String, Object, ObjectArray, StringArray carry nothing
    }
}

// For an Int32 member followed by a Class member this writes 00 04, then 08 for the first, then
// the type name and library id for the second.
void Writer::WriteMemberTypeInfo(const ClassMetadata& metadata) {
    // All type bytes first, then the additional infos in the same order.
    for (const MemberType& type : metadata.memberTypes) {
        WriteByte(static_cast<uint8_t>(type.binaryType));
    }
    for (const MemberType& type : metadata.memberTypes) {
        WriteAdditionalInfo(type);
    }
}

void Writer::WriteClassWithMembersAndTypes(int32_t objectId, const ClassMetadata& metadata) {
    WriteByte(static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes));
    WriteClassInfo(objectId, metadata);
    WriteMemberTypeInfo(metadata);
    // The library id comes after all type information; a system class record ends without one.
    WriteInt32(metadata.libraryId);
}

void Writer::WriteSystemClassWithMembersAndTypes(int32_t objectId, const ClassMetadata& metadata) {
    WriteByte(static_cast<uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    WriteClassInfo(objectId, metadata);
    WriteMemberTypeInfo(metadata);
}

// Carries no names or types of its own: metadataId names the class record whose description
// applies, and the values that follow must match that member order.
void Writer::WriteClassWithId(int32_t objectId, int32_t metadataId) {
    WriteByte(static_cast<uint8_t>(RecordType::ClassWithId));
    WriteInt32(objectId);
    WriteInt32(metadataId);
}

void Writer::WriteMemberReference(int32_t idRef) {
    WriteByte(static_cast<uint8_t>(RecordType::MemberReference));
    WriteInt32(idRef);
}

void Writer::WriteObjectNull() { WriteByte(static_cast<uint8_t>(RecordType::ObjectNull)); }

// Picks the shortest form: one byte for a single null, two for runs of 2 to 255, five for longer
// ones. A run of 300 is written as 0E 2C 01 00 00, and zero or a negative count writes nothing.
void Writer::WriteNullRun(int32_t count) {
    if (count <= 0) {
        return;
    }
    if (count == 1) {
        WriteObjectNull();
    } else if (count < 256) {
        WriteByte(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
        WriteByte(static_cast<uint8_t>(count));
    } else {
        WriteByte(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
        WriteInt32(count);
    }
}

void Writer::WriteArraySinglePrimitive(int32_t objectId, std::span<const int32_t> items) {
    WriteArraySinglePrimitive(objectId, items, static_cast<int32_t>(items.size()));
}

void Writer::WriteArraySinglePrimitive(int32_t objectId, std::span<const int32_t> items, int32_t length) {
    // length may exceed the number of items but never be smaller, since the unsigned subtraction
    // at the end would then wrap around.
    assert(length >= 0 && static_cast<size_t>(length) >= items.size());
    WriteByte(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
    WriteInt32(objectId);
    WriteInt32(length);
    WriteByte(static_cast<uint8_t>(PrimitiveType::Int32));
    for (int32_t item : items) {
        WriteInt32(item);
    }
    // Fills the remaining slots with zero items: length 5 with 3 items adds (5 - 3) * 4 = 8 zero
    // bytes.
    bytes.resize(bytes.size() + (static_cast<size_t>(length) - items.size()) * 4, 0);
}

// Being of rank 1 and type Single, the array has one length and no lower bounds. The slots that
// follow must add up to length, with a null run counting as many slots as it covers.
void Writer::WriteBinaryArraySingle(int32_t objectId, int32_t length, const MemberType& elementType) {
    WriteByte(static_cast<uint8_t>(RecordType::BinaryArray));
    WriteInt32(objectId);
    WriteByte(static_cast<uint8_t>(BinaryArrayType::Single));
    WriteInt32(1);  // rank
    WriteInt32(length);
    WriteByte(static_cast<uint8_t>(elementType.binaryType));
    WriteAdditionalInfo(elementType);
}

void Writer::WriteMessageEnd() { WriteByte(static_cast<uint8_t>(RecordType::MessageEnd)); }

}  // namespace veltrane::nrbf
