/*
 * Escapes text byte by byte for web addresses, and derives the mail form from that result in a
 * second pass.
 */
#include "engagement/sharing/UrlEscaping.h"

namespace veltrane {
namespace {

constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

}  // namespace

std::string PlainEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // One byte grows to three at most, so the text is never reallocated.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == ' ') {
            out += '+';
        } else if (byte < 0x20 || byte > 0x7E || kReserved.find(ch) != std::string_view::npos) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string MailEscape(std::string_view text) {
    const std::string plain = PlainEscape(text);
    std::string out;
    out.reserve(plain.size() + plain.size() / 2);
    for (const char ch : plain) {
        // A "+" here can only stand for a space: "a+b c" is "a%2bb+c" after the first pass and
        // "a%2bb%20c" after this one.
        if (ch == '+') {
            out += "%20";
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace veltrane
