#pragma once
// An image that animates only while a rotation reward is active.
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/ui/Animator.h"

namespace veltrane {

class RotateImage : public rt::Component {
public:
    rt::Ref<rt::Animator> animator;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace veltrane
