#pragma once
// Output of values: compact or "pretty" (two spaces, a space each side of the colon), with objects
// whose keys are small dense integers shown as arrays, as readers of the dialect expect.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vs {

using Json = nlohmann::json;

std::string RenderJson(const Json& value, bool pretty);
/// Query answers keep their order (rendering as an array when the keys allow it).
std::string RenderOrdered(const std::vector<std::pair<std::string, Json>>& children, bool pretty);
/// {"error" : "…"} in the dialect's pretty form.
std::string ErrorBody(const std::string& message);
/// A JSON string literal of any text (invalid UTF-8 replaced).
std::string Quote(const std::string& text);

}  // namespace vs
