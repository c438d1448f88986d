#include "presentation/navigation/RotateImage.h"

#include "rewards/DealManager.h"
#include "runtime/GameObject.h"

namespace veltrane {

void RotateImage::Awake() {
    animator = Object()->GetComponent<rt::Animator>();
    if (auto* a = animator.Get()) a->SetEnabled(false);
}

void RotateImage::Update() {
    auto* a = animator.Get();
    if (!a) return;
    const DealManager* deals = DealManager::Instance(GetWorld()).Get();
    const bool on = deals && deals->rotationRewarded;
    if (a->Enabled() != on) a->SetEnabled(on);
}

}  // namespace veltrane
