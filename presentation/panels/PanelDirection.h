#pragma once
// The side a sliding panel enters from or leaves to.
#include <cstdint>

namespace veltrane {

enum class PanelDirection : int32_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

}  // namespace veltrane
