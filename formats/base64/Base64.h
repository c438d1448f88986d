#pragma once
// Base64 with the standard alphabet and '=' padding: how binary files (a replay) travel inside
// JSON text. The reader is strict: one canonical text per byte string, nothing else accepted.
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::base64 {

std::string Encode(std::string_view bytes);
/// The bytes of a padded text of the standard alphabet; none for any other character, a wrong
/// length, misplaced padding or stray bits in the last group. `maxBytes` bounds the result
/// before anything is decoded.
std::optional<std::string> Decode(std::string_view text, std::size_t maxBytes = std::string::npos);
/// The length of the text that Encode gives for `bytes` bytes.
constexpr std::size_t EncodedLength(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

}  // namespace veltrane::base64
