#pragma once
#include <cstdint>

namespace veltrane {

/// The side from which a new piece slides into its deck.
enum class Entry : int32_t { FromBottom = 0, FromTop = 1 };

}  // namespace veltrane
