#pragma once

// Strict, bounded reader of an MS-NRBF object stream.
//
// Accepts the records a .NET binary formatter writes for plain data classes: the header,
// BinaryLibrary, ClassWithMembersAndTypes, SystemClassWithMembersAndTypes, ClassWithId,
// MemberReference, ObjectNull and its run forms, ArraySinglePrimitive, BinaryArray and
// MessageEnd, in any order the format allows (references may point forwards). Everything
// else is rejected. Nothing is allocated beyond what the input bytes can fill, references
// are checked to exist and to form no cycle, and the graph below the root is depth-bounded.

#include "formats/nrbf/Stream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace veltrane::nrbf {

struct ReaderLimits {
    size_t maxInputBytes = 1u << 20;
    int32_t maxRecords = 4096;         // libraries and objects together
    int32_t maxStringBytes = 1024;     // any length-prefixed string
    int32_t maxMembers = 256;          // per class
    int64_t maxArrayLength = 1 << 16;  // slots of one array (product of the lengths)
    int32_t maxDepth = 32;             // longest reference path from the root
};

struct ReadResult {
    std::optional<Stream> stream;
    std::string error;  // empty on success

    explicit operator bool() const { return stream.has_value(); }
};

/// Never throws; a malformed stream gives an error naming the byte offset and the fault.
ReadResult ReadStream(std::span<const uint8_t> bytes, const ReaderLimits& limits = {});

}  // namespace veltrane::nrbf
