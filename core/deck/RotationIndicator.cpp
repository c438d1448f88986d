/*
 * Remembers whether the marker is on and recolours the object's image, if it has one.
 */
#include "core/deck/RotationIndicator.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"

namespace veltrane {

void RotationIndicator::SetState(bool on) {
    active = on;
    if (auto* img = Object()->GetComponent<rt::Image>()) img->color = on ? activeColor : inactiveColor;
}

}  // namespace veltrane
