/*
 * Decides once, in Awake, whether the interface scales by width.
 */
#include "presentation/navigation/ScreenScaler.h"

#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/World.h"
#include "runtime/ui/InterfaceScaler.h"

namespace veltrane {

void ScreenScaler::Awake() {
    const rt::IPlatform& platform = GetWorld().Platform();
    const float ratio = static_cast<float>(platform.ScreenHeight()) / static_cast<float>(platform.ScreenWidth());
    // A 1080 by 1920 screen gives 1.78 and keeps the scaler as it is; 1080 by 2400 gives 2.22 and
    // goes on.
    if (ratio < tallRatio) {
        rt::Log::Info("Ration is smaller than 1.8f");
        return;
    }
    rt::Log::Info("Ratio is bigger than 1.8f");
    if (auto* scaler = Object()->GetComponent<rt::InterfaceScaler>()) scaler->matchWidthOrHeight = 0;
}

}  // namespace veltrane
