#pragma once
// A close button that plays an animation state on another object and hides a panel a
// little later, so the animation is seen.
#include <string>

#include "presentation/panels/ButtonAction.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Animator.h"

namespace veltrane {

class CloseWithDelay : public ButtonAction {
public:
    /// Taken from `animationObject` when that object has a controller.
    rt::Ref<rt::Animator> animator;
    rt::Ref<rt::GameObject> panel;
    rt::Ref<rt::GameObject> animationObject;
    std::string animationName;
    float delay = 0;

    void PlayAnimation();
    void Close();

protected:
    void Awake() override;
    void OnClicked() override { PlayAnimation(); }
};

}  // namespace veltrane
