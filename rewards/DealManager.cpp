#include "rewards/DealManager.h"

#include "runtime/Log.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

rt::Ref<DealManager> DealManager::instance;

void DealManager::Awake() {
    if (rt::RegisterSingleInstance(instance, this)) Object()->MarkSurvive();
}

void DealManager::RotationCountChanged(int change) {
    rotationLeft += change;
    rotationCountEvent.Invoke(rotationLeft);
}

bool DealManager::IsRewardVideoReady() const { return false; }

void DealManager::ShowRewardedVideo() {
    if (!IsRewardVideoReady()) {
        rt::Log::Info("rewardBasedVideo not ready");
        return;
    }
}

}  // namespace veltrane
