#pragma once
// The few cryptographic pieces the accounts need, from OpenSSL.
#include <optional>
#include <string>
#include <string_view>

namespace vs {

std::string RandomBytes(std::size_t count);
/// Random text of the given length from [A-Za-z0-9] (uids).
std::string RandomAlphanumeric(std::size_t length);
std::string Sha256Hex(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);
bool ConstantTimeEqual(std::string_view a, std::string_view b);

std::string Base64UrlEncode(std::string_view data);
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace vs
