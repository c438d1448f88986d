#pragma once
// The query string of a database request: credentials, output form and the ordered-query
// parameters, checked the way the dialect checks them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/dialect/ApiError.h"
#include "server/dialect/Path.h"

namespace vs {

using Json = nlohmann::json;

enum class OrderKind { None, Key, Value, Priority, Child };

struct Bound {
    Json value;
    std::optional<std::string> key;
};

struct Query {
    std::string auth;
    std::string accessToken;
    bool pretty = false;
    bool silent = false;
    bool shallow = false;
    std::string methodOverride;
    OrderKind order = OrderKind::None;
    Path orderChild;
    std::optional<std::uint64_t> limitToFirst;
    std::optional<std::uint64_t> limitToLast;
    std::optional<Bound> startAt;
    std::optional<Bound> endAt;
    /// A rank query: how many children come after this score (and key) in the query's order,
    /// and how many there are, answered from the index alone.
    std::optional<Bound> rankOf;

    bool Shapes() const { return order != OrderKind::None; }
};

/// The longest value one query parameter may carry (a bound, a token); longer ones are refused
/// before anything parses them.
inline constexpr std::size_t kMaxQueryValueBytes = 4096;

/// Splits a raw query string into decoded parameters (later duplicates win); none on a bad escape.
std::optional<std::multimap<std::string, std::string>> SplitQuery(std::string_view raw);

/// Reads a database request's parameters; an error carries the dialect's text.
std::optional<ApiError> ParseQuery(std::string_view raw, Query& out);

/// A bound: one JSON value, optionally followed by "," and a JSON string key; read in one pass.
std::optional<Bound> ParseBound(std::string_view text);

}  // namespace vs
