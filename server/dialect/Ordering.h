#pragma once
// The order of children in queries. Both comparators are expressed as byte strings that sort
// with memcmp, so the stores can keep them in an ordinary index and answer ordered, bounded
// queries from it, and the in-memory order is the same by construction.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vs {

using Json = nlohmann::json;

/// A key is integer-like when it is an optional minus, any zeros, at most ten digits, and its
/// value fits in 32 bits. Such keys sort before all others, by value, shorter text first on ties.
bool IsIntegerKey(std::string_view key, std::int64_t* value = nullptr);

/// Sort bytes of a key: integer-like keys first by value, the rest in UTF-16 code-unit order.
std::string KeySortBytes(std::string_view key);
/// Sort bytes of a value: missing/null, false, true, numbers, strings (UTF-16 order), objects.
std::string ValueSortBytes(const Json& value);
/// Above every key's sort bytes (an inclusive upper bound that takes every key).
std::string KeySortCeiling();

/// Three-way comparison of keys with the key comparator.
int CompareKeys(std::string_view a, std::string_view b);

}  // namespace vs
