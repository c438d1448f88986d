#pragma once
// Developers' controls (shown only with the debug switch): a button that changes the rotation
// count by a set amount, and an object that turns itself once to check rotation animations.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"

namespace veltrane {

class TestRotationCount : public rt::Component {
public:
    int change = 1;
    void ChangeCount();

protected:
    void Start() override;

private:
    rt::Subscription clicked;
};

class TestRotation : public rt::Component {
public:
    /// Turns its object to 359 degrees about the axis out of the screen over 2 seconds.
    void RotateTest();
};

}  // namespace veltrane
