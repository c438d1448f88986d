#pragma once
// Adapts the interface scale to the screen's shape: screens taller than 16:9 (height / width
// of 1.8 or more) scale the interface by their width, so nothing is cut at the sides.
#include "runtime/Component.h"

namespace veltrane {

class ScreenScaler : public rt::Component {
public:
    static constexpr float tallRatio = 1.8f;

protected:
    void Awake() override;
};

}  // namespace veltrane
