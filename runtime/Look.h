#pragma once
// What a drawn component adds to the picture: its values folded into a hash (FNV-1a: quick,
// and good enough to tell frames apart), and how far it may reach past its object's box. Each
// drawn component says this itself (Component::AddLook), so a frame asks no component its type.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Math.h"

namespace rt {

struct LookHash {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Float(float v) { Bytes(&v, sizeof v); }
    void Int(uint64_t v) { Bytes(&v, sizeof v); }
    void Str(const std::string& s) {
        Int(s.size());
        Bytes(s.data(), s.size());
    }
    void Col(Color c) { Bytes(&c, sizeof c); }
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
