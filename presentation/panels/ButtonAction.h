#pragma once
// Base of the components that sit on a button and act when it is clicked: the action runs
// only while the component itself is active and enabled.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Button.h"

namespace veltrane {

class ButtonAction : public rt::Component {
protected:
    void Awake() override { Bind(); }
    void OnEnable() override { Bind(); }
    /// The action of the button.
    virtual void OnClicked() = 0;
    /// Drops the click handler; false when the button is gone already.
    bool Unbind();

private:
    void Bind();
    rt::Ref<rt::Button> button;
    rt::Subscription click;
};

}  // namespace veltrane
