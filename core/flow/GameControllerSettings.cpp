#include "core/flow/GameControllerSettings.h"

#include "runtime/Log.h"

namespace veltrane {

GameControllerSettings GameControllerSettings::Checked() const {
    const std::string fault = Fault();
    if (fault.empty()) return *this;
    rt::Log::Error("GameController: the cycle's timings cannot be used (" + fault + "); the defaults play");
    return GameControllerSettings{};
}

}  // namespace veltrane
