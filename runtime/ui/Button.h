#pragma once
// A clickable control: a tap on it (or on its children) raises onClick while interactable.
#include "runtime/EventChannel.h"
#include "runtime/ui/Graphic.h"

namespace rt {

class Button : public Component, public ITapHandler {
public:
    EventChannel<> onClick;
    bool interactable = true;

    void OnTap(const PointerEvent&) override {
        if (interactable) onClick.Invoke();
    }
    /// Keyboard and tests: the same as a tap (which, being input, brings frames of its own).
    void Click() {
        if (!interactable || !IsActiveAndEnabled()) return;
        RequestFrame();
        onClick.Invoke();
    }
};

}  // namespace rt
