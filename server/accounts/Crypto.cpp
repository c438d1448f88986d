/*
 * Wraps OpenSSL's random source, SHA-256 and HMAC in functions that take and return strings, and
 * adds unpadded URL-safe Base64. Strings here may hold raw bytes, so lengths come from size() and
 * zero bytes are legal. The encoder and decoder share one alphabet, so a change to it alters both
 * directions.
 */
#include "server/accounts/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace vs {

std::string RandomBytes(std::size_t count) {
    std::string out(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random bytes");
    return out;
}

std::string RandomAlphanumeric(std::size_t length) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    while (out.size() < length) {
        // Each round draws twice the bytes needed, and the outer loop covers any shortfall. Bytes
        // 248 to 255 are thrown away because b % 62 would map them to A to H once more and favour
        // those letters.
        for (unsigned char b : RandomBytes(length * 2)) {
            if (b < 248 && out.size() < length) out += kChars[b % 62];  // 248 = 4 × 62: no bias
        }
    }
    return out;
}

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : digest) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), digest, &length);
    return std::string(reinterpret_cast<char*>(digest), length);
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
    // Sizes are compared first, since CRYPTO_memcmp reads the same count from both sides.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string Base64UrlEncode(std::string_view data) {
    std::string out;
    std::size_t i = 0;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(data[k]); };
    for (; i + 2 < data.size(); i += 3) {
        unsigned v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two leftover bytes give two or three characters and no '=' signs: "M" (0x4D) splits
    // into 19 and 16, giving "TQ".
    if (data.size() - i == 1) {
        unsigned v = byte(i) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
    } else if (data.size() - i == 2) {
        unsigned v = (byte(i) << 16) | (byte(i + 1) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (char c : text) {
        const char* at = c ? std::char_traits<char>::find(kAlphabet, 64, c) : nullptr;
        if (!at) return std::nullopt;
        // Overflow of v is harmless, as it shifts out only bits already written. For "TQ", v
        // becomes 0x4D0 with 12 bits; the top 8 give "M" and the last 4 are dropped.
        v = (v << 6) | static_cast<unsigned>(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    // One character over a multiple of four carries six bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    return out;
}

}  // namespace vs
