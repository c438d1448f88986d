#pragma once
// A horizontal slider over the object's layout box; dragging or tapping sets the value.
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Graphic.h"

namespace rt {

class Slider : public Component, public IDragHandler, public ITapHandler {
public:
    float minValue = 0, maxValue = 1;
    EventChannel<float> onValueChanged;
    bool interactable = true;

    float Value() const { return value; }
    /// Sets the value (clamped) and raises onValueChanged when it changed.
    void SetValue(float v) {
        v = v < minValue ? minValue : (v > maxValue ? maxValue : v);
        if (v == value) return;
        value = v;
        onValueChanged.Invoke(value);
    }
    /// Sets the value without raising onValueChanged.
    void SetValueWithoutNotify(float v) { value = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
    float Normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0; }
    /// Runs from the right (its minimum at the right end) in a mirrored layout.
    bool RunsFromRight() const { return Object() && Object()->LayoutMirrored(); }
    bool AddLook(LookHash& hash, LookReach& reach) const override;
    ComponentKind Kind() const override { return ComponentKind::Slider; }

    void OnBeginDrag(const PointerEvent& e) override { SetFromPointer(e.position); }
    void OnDrag(const PointerEvent& e) override { SetFromPointer(e.position); }
    void OnEndDrag(const PointerEvent& e) override { SetFromPointer(e.position); }
    void OnTap(const PointerEvent& e) override { SetFromPointer(e.position); }

private:
    void SetFromPointer(Vec2 p) {
        if (!interactable) return;
        const Vec2 local = Object()->WorldMatrix().Inverse().Apply(p);
        const float w = Object()->Size().x;
        float t = w > 0 ? (local.x + w / 2) / w : 0;
        if (RunsFromRight()) t = 1 - t;
        SetValue(minValue + (maxValue - minValue) * (t < 0 ? 0 : (t > 1 ? 1 : t)));
    }
    float value = 0;
};

}  // namespace rt
