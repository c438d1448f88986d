#pragma once

// Enumerations and metadata of the MS-NRBF object stream.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// Wire size of a fixed-size primitive; 0 for the variable-size and invalid ones
/// (Char, Decimal, Null, String), which this library does not carry as values.
int PrimitiveSize(PrimitiveType type);

/// The declared type of one class member or of the elements of a BinaryArray.
struct MemberType {
    BinaryType binaryType = BinaryType::Primitive;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // Primitive and PrimitiveArray
    std::string typeName;                                // SystemClass and Class
    int32_t libraryId = 0;                               // Class

    static MemberType Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
    static MemberType PrimitiveArray(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, 0}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), 0};
    }
    static MemberType Class(std::string name, int32_t library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), library};
    }

    bool operator==(const MemberType&) const = default;
};

/// Class name, member names and member types: what a full class record declares and a
/// ClassWithId record borrows.
struct ClassMetadata {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
    bool systemClass = false;  // true: lives in the system library, no library id
    int32_t libraryId = 0;     // library of a non-system class

    /// Index of the member with this name, or -1.
    int MemberIndex(std::string_view memberName) const;
};

}  // namespace veltrane::nrbf
