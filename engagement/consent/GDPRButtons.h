#pragma once
// The consent panel's plain buttons: a choice without a confirmation text, and an end of the
// step that records the current answer.
#include "runtime/Component.h"

namespace veltrane {

class GDPRButton : public rt::Component {
public:
    /// This button gives consent.
    bool agree = false;
    void SelectionMade();

protected:
    void Awake() override;
};

class GDPRCloseButton : public rt::Component {
public:
    void GDPRClose();

protected:
    void Awake() override;
};

}  // namespace veltrane
