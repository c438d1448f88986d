#include "rewards/TestRotationCount.h"

#include "rewards/DealManager.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane {

void TestRotationCount::Start() {
    // Without a Button on the same object nothing is subscribed.
    if (auto* button = Object()->GetComponent<rt::Button>())
        clicked = button->onClick.Subscribe([this] { ChangeCount(); });
}

void TestRotationCount::ChangeCount() {
    if (DealManager* deals = DealManager::Instance(GetWorld()).Get()) deals->RotationCountChanged(change);
}

void TestRotation::RotateTest() { GetWorld().Tweens().Rotate(Object(), 359, 2, rt::RotateMode::Beyond); }

}  // namespace veltrane
