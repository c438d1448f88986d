#pragma once
// Scales the interface's reference surface to the screen. match 0 fits the width,
// 1 fits the height, values between blend the two (logarithmically, as screens expect).
#include "runtime/Component.h"
#include "runtime/Math.h"

namespace rt {

class InterfaceScaler : public Component {
public:
    Vec2 referenceSize{1080, 1920};
    float matchWidthOrHeight = 1;
    /// The surface also grows in width to fill a window wider than the reference (a landscape
    /// layout, content centred); off, wide windows show bars at the sides.
    bool growWidth = false;

    /// Interface units to pixels for a screen of this size.
    float ScaleFor(float screenW, float screenH) const;
};

}  // namespace rt
