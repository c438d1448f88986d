#pragma once
// The flat scan that keeps outside JSON shallow: counts the nesting of arrays and objects
// (outside strings) before any parser sees the text, so no reader recurses without bound.
#include <string_view>

namespace veltrane::json {

/// Whether no array or object in `text` nests deeper than `maxDepth` levels. A closer with
/// nothing open is the parser's to refuse; it never buys room for deeper nesting later.
bool NestingWithin(std::string_view text, int maxDepth);

}  // namespace veltrane::json
