#pragma once

// Byte vectors written as hex text in tests: whitespace is ignored, so records can be laid
// out one per line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::test {

inline std::vector<uint8_t> FromHex(std::string_view hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<uint8_t> bytes;
    int high = -1;
    for (char c : hex) {
        if (c == ' ' || c == '\n' || c == '\t') {
            continue;
        }
        const int n = nibble(c);
        if (n < 0) {
            throw std::invalid_argument(std::string("bad hex character ") + c);
        }
        if (high < 0) {
            high = n;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | n));
            high = -1;
        }
    }
    if (high >= 0) {
        throw std::invalid_argument("odd number of hex digits");
    }
    return bytes;
}

inline std::string ToHex(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i && i % 32 == 0) out += '\n';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

inline std::string Repeat(std::string_view hex, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += hex;
    return out;
}

/// The bytes with the first occurrence of from replaced by to; throws when from is absent,
/// so a patch that no longer matches fails its test loudly.
inline std::vector<uint8_t> Patch(std::vector<uint8_t> bytes, std::string_view fromHex, std::string_view toHex) {
    const auto from = FromHex(fromHex);
    const auto to = FromHex(toHex);
    for (size_t i = 0; i + from.size() <= bytes.size(); ++i) {
        if (std::equal(from.begin(), from.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i))) {
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                        bytes.begin() + static_cast<std::ptrdiff_t>(i + from.size()));
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(i), to.begin(), to.end());
            return bytes;
        }
    }
    throw std::invalid_argument("patch pattern not found: " + std::string(fromHex));
}

}  // namespace veltrane::test
