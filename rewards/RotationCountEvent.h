#pragma once
// Raised with the new number of rotations left whenever it changes.
#include "runtime/EventChannel.h"

namespace veltrane {

class RotationCountEvent : public rt::EventChannel<int> {};

}  // namespace veltrane
