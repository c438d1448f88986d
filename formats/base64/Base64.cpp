/*
 * Converts bytes to padded Base64 text and back, three bytes to four characters at a time. Both
 * directions use the one alphabet; the decoder's table is derived from it at compile time, so the
 * two cannot drift apart.
 */
#include "formats/base64/Base64.h"

#include <array>

namespace veltrane::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte outside the alphabet, '=' included, maps to -1, which Decode takes as a refusal.
constexpr std::array<int, 256> MakeValues() {
    std::array<int, 256> values{};
    for (int& v : values) v = -1;
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
    return values;
}
constexpr std::array<int, 256> kValues = MakeValues();

}  // namespace

std::string Encode(std::string_view bytes) {
    std::string out;
    out.reserve(EncodedLength(bytes.size()));
    // Positions past the end read as zero, which fills up a short last group. The single byte "A"
    // (0x41) gives the indexes 16 and 16 and so "QQ==".
    auto byte = [&](std::size_t k) { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u; };
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::optional<std::string> Decode(std::string_view text, std::size_t maxBytes) {
    if (text.size() % 4 != 0) return std::nullopt;
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    // "QQ==" gives 4 / 4 * 3 - 2 = 1 byte. An empty text gives 0 and decodes to an empty string.
    const std::size_t size = text.size() / 4 * 3 - padding;
    if (size > maxBytes) return std::nullopt;
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        unsigned v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int value = kValues[static_cast<unsigned char>(c)];
            // '=' counts as zero bits only in the last places of the last group that the padding
            // covers; anywhere else it keeps its -1 and the text is refused.
            if (c == '=' && last && k >= 4 - padding) value = 0;
            if (value < 0) return std::nullopt;
            v = (v << 6) | static_cast<unsigned>(value);
        }
        out += static_cast<char>((v >> 16) & 0xFF);
        if (!last || padding < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (!last || padding < 1) out += static_cast<char>(v & 0xFF);
        // Bits the padding hides must be zero, or two texts would give the same bytes.
        if (last && ((padding == 2 && (v & 0xFFFF)) || (padding == 1 && (v & 0xFF)))) return std::nullopt;
    }
    return out;
}

}  // namespace veltrane::base64
