#pragma once

// Appends MS-NRBF records to a byte buffer. The writer knows the record layouts only;
// the caller decides the object graph, the ids and the order of the records.

#include "formats/nrbf/Types.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace veltrane::nrbf {

class Writer {
public:
    void WriteHeader(int32_t rootId, int32_t headerId = -1);
    void WriteBinaryLibrary(int32_t libraryId, std::string_view name);
    /// A class of a library; metadata.libraryId is written after the member types.
    void WriteClassWithMembersAndTypes(int32_t objectId, const ClassMetadata& metadata);
    /// A class of the system library (no library id).
    void WriteSystemClassWithMembersAndTypes(int32_t objectId, const ClassMetadata& metadata);
    /// A further object laid out like the earlier class record metadataId.
    void WriteClassWithId(int32_t objectId, int32_t metadataId);
    void WriteMemberReference(int32_t idRef);
    void WriteObjectNull();
    /// count null slots of an array, coalesced the way the .NET Framework writer does:
    /// ObjectNull for one, ObjectNullMultiple256 up to 255, ObjectNullMultiple beyond.
    void WriteNullRun(int32_t count);
    void WriteArraySinglePrimitive(int32_t objectId, std::span<const int32_t> items);
    /// An Int32 array of length slots whose slots beyond items are 0 (a list's spare capacity).
    void WriteArraySinglePrimitive(int32_t objectId, std::span<const int32_t> items, int32_t length);
    /// A single-dimension BinaryArray header; the caller writes the length item slots after it.
    void WriteBinaryArraySingle(int32_t objectId, int32_t length, const MemberType& elementType);
    void WriteMessageEnd();

    /// Member values and array items of primitive type carry no record byte.
    void WriteInt32(int32_t value);
    void WriteLengthPrefixedString(std::string_view text);

    const std::vector<uint8_t>& Bytes() const { return bytes; }
    std::vector<uint8_t> Take() { return std::move(bytes); }
    void Reserve(size_t size) { bytes.reserve(size); }

private:
    void WriteByte(uint8_t value) { bytes.push_back(value); }
    void WriteClassInfo(int32_t objectId, const ClassMetadata& metadata);
    void WriteMemberTypeInfo(const ClassMetadata& metadata);
    void WriteAdditionalInfo(const MemberType& type);

    std::vector<uint8_t> bytes;
};

}  // namespace veltrane::nrbf
