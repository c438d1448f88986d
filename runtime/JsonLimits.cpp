#include "runtime/JsonLimits.h"

#include "formats/json/JsonNesting.h"

namespace rt {

std::optional<std::string> CheckJsonLimits(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return "the text holds " + std::to_string(text.size()) + " bytes, more than the " +
               std::to_string(limits.maxBytes) + " allowed";
    if (!veltrane::json::NestingWithin(text, limits.maxDepth))
        return "the text nests deeper than " + std::to_string(limits.maxDepth) + " levels";
    return std::nullopt;
}

}  // namespace rt
