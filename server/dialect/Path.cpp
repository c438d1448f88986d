/*
 * Converts between text and paths held as lists of keys, and decides which keys are legal.
 * ParseRelativePath checks each key, while SplitStoragePath checks none and expects text that
 * StoragePath produced. Since a legal key holds no slash, joining and splitting such keys gives
 * back the same path. Percent decoding is a separate step: %2F becomes a real slash, so text
 * decoded before parsing splits there.
 */
#include "server/dialect/Path.h"

namespace vs {

std::string StoragePath(const Path& path) {
    std::string out;
    for (const auto& key : path) {
        out += '/';
        out += key;
    }
    return out;
}

// Each turn skips one slash and takes the text up to the next: "/a/b" gives "a" and then "b".
// Empty text is the root, an empty path.
Path SplitStoragePath(std::string_view text) {
    Path out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '/') ++pos;
        std::size_t end = text.find('/', pos);
        if (end == std::string_view::npos) end = text.size();
        out.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

std::string DisplayPath(const Path& path) { return path.empty() ? std::string("/") : StoragePath(path); }

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        unsigned int cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The length is checked before the continuation bytes are read, so a sequence cut off at
        // the end is refused without reading past it.
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits. C0 80 yields 0, which the check below refuses
            // because one byte would have been enough.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// The size limit counts bytes, not characters. The UTF-8 check comes last, after the cheaper
// tests.
bool IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes) return false;
    for (char ch : key) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the control
        // character test without this cast.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return false;
        switch (ch) {
            case '.':
            case '$':
            case '#':
            case '[':
            case ']':
            case '/': return false;
            default: break;
        }
    }
    return IsValidUtf8(key);
}

static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must exist: "%4" fails, while "%41" at the end of the text passes and
            // gives "A".
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Any byte can result, including zero or broken UTF-8; IsValidKey is what refuses
            // those in keys.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<Path> ParseRelativePath(std::string_view text) {
    Path out;
    // One slash is dropped at each end, so "", "/" and "/a/" are accepted and the first two give
    // the root. The root is an empty path, distinct from nullopt for a bad key.
    if (!text.empty() && text.front() == '/') text.remove_prefix(1);
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    if (text.empty()) return out;
    std::size_t pos = 0;
    while (true) {
        std::size_t end = text.find('/', pos);
        std::string_view key = text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
        // An empty key is invalid, so the doubled slash in "a//b" makes the whole path fail.
        if (!IsValidKey(key)) return std::nullopt;
        out.emplace_back(key);
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return out;
}

// Compares whole keys, so users/u1 is not a prefix of users/u10. A path starts with itself and
// with the root.
bool StartsWith(const Path& path, const Path& prefix) {
    if (prefix.size() > path.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (path[i] != prefix[i]) return false;
    return true;
}

Path Concat(const Path& a, const Path& b) {
    Path out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace vs
