#pragma once
// Request bodies: parsing with the dialect's limits, key validation and the stored form of a value
// (arrays become objects keyed "0", "1", …; nulls and empty objects vanish).
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/dialect/ApiError.h"
#include "server/dialect/Path.h"

namespace vs {

using Json = nlohmann::json;

/// Parses a body: malformed JSON, invalid UTF-8 and nesting past the depth limit are the generic
/// parse error; an invalid key names its position. Nothing is normalised yet.
/// With memberPaths, the top-level member names may be slash paths (an update of several places).
std::optional<ApiError> ParseBody(std::string_view body, Json& out, bool memberPaths = false);

/// The stored form: arrays to objects, nulls and empty objects dropped, ".priority" dropped and
/// {".value": v} unwrapped. Server values ({".sv": …}) are kept for ResolveServerValues.
Json Normalize(const Json& value);

/// Replaces {".sv": "timestamp"} by nowMs and {".sv": {"increment": n}} by current + n, where
/// current(relativePath) gives the stored value. Unknown server values are an error.
std::optional<ApiError> ResolveServerValues(Json& value, std::int64_t nowMs,
                                            const std::function<Json(const Path&)>& current);

/// Nesting below a value: 0 for a primitive, 1 + the deepest child for an object.
std::size_t Depth(const Json& value);
/// Value at a relative path inside a value (null when absent).
Json ValueAt(const Json& value, const Path& relative);
/// Sets (or with null removes) the value at a relative path inside a value, pruning empty objects.
void SetValueAt(Json& value, const Path& relative, const Json& child);

}  // namespace vs
