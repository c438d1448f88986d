#pragma once
// Marks the button a gamepad's Start presses: the settings of the screen. Start presses the
// topmost marked button a finger could tap now, so it does nothing while a panel covers it.
#include "runtime/Component.h"

namespace veltrane {

class MenuKeyButton : public rt::Component {};

}  // namespace veltrane
