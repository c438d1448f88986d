#pragma once
// An optional hand marker shown where the player holds a dragged piece.
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"

namespace veltrane {

class ShowSelfTouch : public rt::Component {
public:
    rt::Ref<rt::GameObject> selfHand;

    void ShowHand(rt::Vec2 point);
    void HideHand();
};

}  // namespace veltrane
