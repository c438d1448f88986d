/*
 * Lookup and decoding helpers for a decoded stream. The typed finders all go through Find, which
 * searches the object map by id, and then narrow the variant to the record kind the caller
 * expects. Returned pointers refer to entries inside the stream's own maps, so they must not
 * outlive it.
 */
#include "formats/nrbf/Stream.h"

namespace veltrane::nrbf {

int PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 0;
    }
}

// Linear scan with an exact, case-sensitive match; if a name occurs twice, the lower index wins.
int ClassMetadata::MemberIndex(std::string_view memberName) const {
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == memberName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The caller must keep index within 0 to length - 1 and use this only on Int32 items, as neither
// is checked here. Bytes 2C 01 00 00 give 0x12C, which is 300.
int32_t PrimitiveArrayRecord::Int32At(int32_t index) const {
    const size_t at = static_cast<size_t>(index) * 4;
    const uint32_t v = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                       static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    return static_cast<int32_t>(v);
}

int32_t ObjectIdOf(const ObjectRecord& record) {
    // Compiles only while every alternative of ObjectRecord has an objectId field.
    return std::visit([](const auto& r) { return r.objectId; }, record);
}

const ObjectRecord* Stream::Find(int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

const ClassRecord* Stream::FindClass(int32_t id) const {
    const ObjectRecord* r = Find(id);
    // get_if yields null for another record kind, so an unknown id and an id of the wrong kind
    // look the same to the caller.
    return r ? std::get_if<ClassRecord>(r) : nullptr;
}

const PrimitiveArrayRecord* Stream::FindPrimitiveArray(int32_t id) const {
    const ObjectRecord* r = Find(id);
    return r ? std::get_if<PrimitiveArrayRecord>(r) : nullptr;
}

const BinaryArrayRecord* Stream::FindBinaryArray(int32_t id) const {
    const ObjectRecord* r = Find(id);
    return r ? std::get_if<BinaryArrayRecord>(r) : nullptr;
}

const Library* Stream::FindLibrary(int32_t id) const {
    auto it = libraries.find(id);
    return it == libraries.end() ? nullptr : &it->second;
}

}  // namespace veltrane::nrbf
