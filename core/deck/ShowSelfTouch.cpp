/*
 * Moves the hand object to a world point and shows it, or hides it; without one, nothing happens.
 */
#include "core/deck/ShowSelfTouch.h"

namespace veltrane {

void ShowSelfTouch::ShowHand(rt::Vec2 point) {
    if (rt::GameObject* hand = selfHand.Get()) {
        hand->SetActive(true);
        hand->SetWorldPosition({point.x, point.y, 0});
    }
}

void ShowSelfTouch::HideHand() {
    if (rt::GameObject* hand = selfHand.Get()) hand->SetActive(false);
}

}  // namespace veltrane
