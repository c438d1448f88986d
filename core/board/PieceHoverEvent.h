#pragma once
// The held piece over the board: the board cells it would cover and the numbers it would put
// there, in the piece's cell order; empty lists when it covers no place it fits.
#include <vector>

#include "core/grid/XY.h"
#include "runtime/EventChannel.h"

namespace veltrane {

class PieceHoverEvent : public rt::EventChannel<const std::vector<XY>&, const std::vector<int>&> {};

}  // namespace veltrane
