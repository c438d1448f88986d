#include "presentation/replay/ReplayViewer.h"

#include <string>

#include "presentation/replay/WatchReplay.h"
#include "runtime/World.h"

namespace veltrane {

void ReplayViewer::Start() {
    GetWorld().SetTimeScale(Speed());
    ShowSpeed();
    if (rt::GameObject* notice = endNotice.Get()) notice->SetActive(false);
    if (ReplayDriver* d = driver.Get()) {
        driverEnded = d->Ended().Follow(this, [this] { ShowEnd(); });
        if (d->Finished()) ShowEnd();
    }
}

void ReplayViewer::CycleSpeed() {
    // Wraps round by the table's length: index 2 (4×) goes to 0 (1×).
    speedIndex = (speedIndex + 1) % static_cast<int>(std::size(kSpeeds));
    GetWorld().SetTimeScale(Speed());
    ShowSpeed();
}

void ReplayViewer::ShowSpeed() {
    if (rt::Text* t = speedText.Get()) t->text = std::to_string(Speed()) + "×";
}

void ReplayViewer::Close() { StopWatchingReplay(GetWorld()); }

void ReplayViewer::ShowEnd() {
    rt::GameObject* notice = endNotice.Get();
    if (!notice || notice->ActiveSelf()) return;
    notice->SetActive(true);
    // Nothing moves any more: the end is watched at the game's own pace.
    GetWorld().SetTimeScale(1);
}

// The scale belongs to the world and would outlive this component if it were not put back.
void ReplayViewer::OnDestroy() { GetWorld().SetTimeScale(1); }

}  // namespace veltrane
