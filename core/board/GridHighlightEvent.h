#pragma once
// The board cells the dragged piece would cover; an empty list switches every cell off.
#include <vector>

#include "core/grid/XY.h"
#include "runtime/EventChannel.h"

namespace veltrane {

class GridHighlightEvent : public rt::EventChannel<const std::vector<XY>&> {};

}  // namespace veltrane
