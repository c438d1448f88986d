/*
 * Encodes keys and JSON values as byte strings whose plain byte order is the query order. The
 * first byte is a tag that separates the kinds, and the bytes after it order items within a kind.
 * Numbers are written big-endian and text as UTF-16 units, so the most significant byte is
 * compared first. Stored sort bytes depend on these tags and layouts, so a change here must be
 * matched by rebuilding them.
 */
#include "server/dialect/Ordering.h"

#include <cstring>

namespace vs {

bool IsIntegerKey(std::string_view key, std::int64_t* value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < key.size() && key[i] == '-') {
        negative = true;
        ++i;
    }
    while (i < key.size() && key[i] == '0' && key.size() - i > 1) ++i;
    std::size_t digits = key.size() - i;
    // Rejects "" and "-". At most ten digits remain after the leading zeros, so v cannot overflow
    // before the 32-bit range check.
    if (digits == 0 || digits > 10) return false;
    std::int64_t v = 0;
    for (; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return false;
        v = v * 10 + (key[i] - '0');
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    if (value) *value = v;
    return true;
}

// UTF-8 (already validated) to big-endian UTF-16 code units, whose bytes sort like the units.
static void AppendUtf16(std::string& out, std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        unsigned int cp;
        unsigned char c = s[i];
        std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        if (i + len > text.size()) len = text.size() - i;
        cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        i += len;
        auto unit = [&out](unsigned int u) {
            out += static_cast<char>((u >> 8) & 0xFF);
            out += static_cast<char>(u & 0xFF);
        };
        // Characters past U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, giving D83D DE00.
        // They therefore sort before U+E000 to U+FFFF, unlike in UTF-8 byte order.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
}

std::string KeySortBytes(std::string_view key) {
    std::string out;
    std::int64_t v;
    if (IsIntegerKey(key, &v)) {
        out += '\x00';
        // Adding 2^31 makes negative keys sort below positive ones as unsigned bytes: -1 becomes
        // 7FFFFFFF and 5 becomes 80000005. The length that follows breaks ties, so "1" comes
        // before "01".
        auto biased = static_cast<std::uint32_t>(v + 2147483648LL);
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((biased >> shift) & 0xFF);
        out += static_cast<char>(key.size());
        return out;
    }
    out += '\x01';
    AppendUtf16(out, key);
    return out;
}

// Sort bytes of keys start with 0 or 1, so a lone 2 is above them all.
std::string KeySortCeiling() { return std::string(1, '\x02'); }

// Writes eight bytes for a number. 1.0 goes from 3FF0… to BFF0…, -1.0 from BFF0… to 400F…, and
// -2.0 from C000… to 3FFF…, which gives the order -2, -1, 1.
static void AppendDouble(std::string& out, double d) {
    if (d == 0) d = 0;  // -0 and 0 are one value
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Flip so that the bytes sort like the numbers: negatives reversed, positives above them.
    bits = (bits & 0x8000000000000000ULL) ? ~bits : (bits | 0x8000000000000000ULL);
    for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

// All number types share one tag and the double encoding, so 1 and 1.0 compare equal.
std::string ValueSortBytes(const Json& value) {
    std::string out;
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded: out += '\x01'; break;
        case Json::value_t::boolean: out += value.get<bool>() ? '\x03' : '\x02'; break;
        case Json::value_t::number_integer:
            out += '\x04';
            AppendDouble(out, static_cast<double>(value.get<std::int64_t>()));
            break;
        case Json::value_t::number_unsigned:
            out += '\x04';
            AppendDouble(out, static_cast<double>(value.get<std::uint64_t>()));
            break;
        case Json::value_t::number_float:
            out += '\x04';
            AppendDouble(out, value.get<double>());
            break;
        case Json::value_t::string:
            out += '\x05';
            AppendUtf16(out, value.get_ref<const std::string&>());
            break;
        default:  // objects (arrays are stored as objects) compare equal
            out += '\x06';
            break;
    }
    return out;
}

// Compares the encoded forms, so the result agrees with an index over the same bytes.
int CompareKeys(std::string_view a, std::string_view b) {
    int c = KeySortBytes(a).compare(KeySortBytes(b));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace vs
