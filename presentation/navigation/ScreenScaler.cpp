#include "presentation/navigation/ScreenScaler.h"

#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/World.h"
#include "runtime/ui/InterfaceScaler.h"

namespace veltrane {

namespace {

/// The verdict last written to the log: every screen's canvas asks again, and the log needs
/// the line only when the answer changes (a resized window).
struct LoggedRatio {
    int tall = -1;  // -1: nothing written yet
};

}  // namespace

void ScreenScaler::Awake() {
    const rt::IPlatform& platform = GetWorld().Platform();
    const float ratio = static_cast<float>(platform.ScreenHeight()) / static_cast<float>(platform.ScreenWidth());
    const bool tall = ratio >= tallRatio;
    int& logged = GetWorld().Local<LoggedRatio>().tall;
    if (logged != static_cast<int>(tall)) {
        logged = static_cast<int>(tall);
        rt::Log::Info(tall ? "Ratio is bigger than 1.8f" : "Ration is smaller than 1.8f");
    }
    if (!tall) return;
    if (auto* scaler = Object()->GetComponent<rt::InterfaceScaler>()) scaler->matchWidthOrHeight = 0;
}

}  // namespace veltrane
