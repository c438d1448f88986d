#pragma once
// Reading JSON from outside (a file, a script, a server) within limits: at most maxBytes of
// text and maxDepth levels of nesting, checked by one flat scan before the parser sees it,
// so no reader ever recurses or allocates without bound.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt {

struct JsonLimits {
    size_t maxBytes = 1u << 20;
    int maxDepth = 16;
};

/// Why the text breaks the limits, or nothing when it keeps them.
std::optional<std::string> CheckJsonLimits(std::string_view text, const JsonLimits& limits);

/// The parsed value, or nothing with `error` saying why (over a limit, or not JSON).
template <class Json>
std::optional<Json> ParseJson(std::string_view text, const JsonLimits& limits, std::string& error) {
    if (auto why = CheckJsonLimits(text, limits)) {
        error = *why;
        return std::nullopt;
    }
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    return j;
}

}  // namespace rt
