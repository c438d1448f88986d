#pragma once
// The small marker beside a deck that shows whether its piece is turned.
#include "runtime/Component.h"
#include "runtime/Math.h"

namespace veltrane {

class RotationIndicator : public rt::Component {
public:
    rt::Color activeColor{255, 170, 60, 255};
    rt::Color inactiveColor{200, 200, 200, 120};

    void SetState(bool active);
    bool IsActive() const { return active; }

protected:
    void Awake() override { SetState(false); }

private:
    bool active = false;
};

}  // namespace veltrane
