#pragma once
// A panel shown and dismissed through the states "Idle", "Show" and "Dismiss" of the
// animation controller on its own object.
#include <string>

#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/Ref.h"
#include "runtime/ui/Animator.h"

namespace veltrane {

class Animate : public rt::Component {
public:
    /// The dismiss animation (a state of the controller); its length is the dismiss time.
    std::string myAnimation = "Dismiss";
    rt::Ref<rt::Animator> animator;

    void Show();
    void Dismiss();
    /// Dismiss, 0.3 seconds from now.
    void DismissLate();

protected:
    void Awake() override;

private:
    rt::Task DismissSequence();
};

}  // namespace veltrane
