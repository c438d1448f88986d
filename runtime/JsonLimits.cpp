/*
 * Scans the raw text once without parsing it and returns the first limit broken: byte count up
 * front, then bracket depth outside strings.
 */
#include "runtime/JsonLimits.h"

namespace rt {

std::optional<std::string> CheckJsonLimits(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return "the text holds " + std::to_string(text.size()) + " bytes, more than the " +
               std::to_string(limits.maxBytes) + " allowed";
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // An escaped quote doesn't end the string, so brackets after it still don't count.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[1]]" passes and "[[[" returns at its third bracket.
            if (++depth > limits.maxDepth)
                return "the text nests deeper than " + std::to_string(limits.maxDepth) + " levels";
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace rt
