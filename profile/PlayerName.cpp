#include "profile/PlayerName.h"

#include <unicode/uchar.h>

namespace veltrane {
namespace {

/// Decodes one code point at s[i]; false (and i past the bad byte) when malformed.
bool Decode(std::string_view s, std::size_t& i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return false;
    }
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh: of
            // E2 41 42 only E2 is lost and "AB" stays.
            ++i;
            return false;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Indexed by len, the least value that needs that many bytes. It refuses overlong forms: C0 AF
    // decodes to 0x2F, below 0x80.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool ok = cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    i += len;
    return ok;
}

bool Hidden(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) ||       // control characters
           cp == 0x061C || cp == 0x200E || cp == 0x200F ||  // bidi marks
           (cp >= 0x202A && cp <= 0x202E) ||                // embeddings and overrides
           (cp >= 0x2066 && cp <= 0x2069) ||                // isolates
           cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF;    // line breaks, byte-order mark
}

}  // namespace

bool IsCombiningMark(char32_t cp) {
    return (U_GET_GC_MASK(static_cast<UChar32>(cp)) & (U_GC_MN_MASK | U_GC_ME_MASK)) != 0;
}

std::string CleanPlayerName(std::string_view name, std::size_t maxChars) {
    std::string out;
    std::size_t count = 0, marks = 0;
    for (std::size_t i = 0; i < name.size() && count < maxChars;) {
        const std::size_t at = i;
        char32_t cp = 0;
        if (!Decode(name, i, cp) || Hidden(cp)) continue;
        marks = IsCombiningMark(cp) ? marks + 1 : 0;
        if (marks > kMaxCombiningMarks) continue;
        out.append(name.substr(at, i - at));
        ++count;
    }
    return out;
}

std::string LimitCombiningMarks(std::string_view name) {
    std::string out;
    std::size_t marks = 0;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t at = i;
        char32_t cp = 0;
        const bool decoded = Decode(name, i, cp);
        marks = decoded && IsCombiningMark(cp) ? marks + 1 : 0;
        if (marks <= kMaxCombiningMarks) out.append(name.substr(at, i - at));
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        if (Decode(utf8, i, cp)) n += cp >= 0x10000 ? 2 : 1;
    }
    return n;
}

}  // namespace veltrane
