#pragma once
// What a drawn component adds to the picture: its values folded into a hash (a word at a time,
// a multiply and a shift each: quick, and good enough to tell frames apart; it runs over every
// object each frame), and how far it may reach past its object's box. Each
// drawn component says this itself (Component::AddLook), so a frame asks no component its type.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/Math.h"

namespace rt {

struct LookHash {
    uint64_t h = 1469598103934665603ull;
    void Word(uint64_t v) {
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, b + i, 8);
            Word(w);
        }
        uint64_t tail = n - i;  // the last bytes, with their count, as one word
        for (size_t k = 0; i + k < n; ++k) tail |= static_cast<uint64_t>(b[i + k]) << (8 * k + 8);
        Word(tail);
    }
    void Float(float v) {
        uint32_t w;
        std::memcpy(&w, &v, sizeof w);
        Word(w);
    }
    void Int(uint64_t v) { Word(v); }
    void Str(const std::string& s) {
        Int(s.size());
        Bytes(s.data(), s.size());
    }
    void Col(Color c) {
        uint32_t w;
        std::memcpy(&w, &c, sizeof w);
        Word(w);
    }
};

/// Beyond the object's box, in its own units.
struct LookReach {
    /// Half the height a text may take (several lines, set centred on the box).
    float halfHeight = 0;
    /// A shadow drawn below the box.
    float shadowDrop = 0;
    /// A text field: its caret blinks with time alone.
    bool caret = false;
};

}  // namespace rt
