#pragma once
// A vertical list that scrolls its content (first child) by dragging within its layout box.
#include "runtime/GameObject.h"
#include "runtime/ui/Graphic.h"

namespace rt {

class ScrollList : public Graphic, public IDragHandler {
public:
    ScrollList() { color = {0, 0, 0, 0}; }
    /// Height of the content; the list scrolls between 0 and contentHeight - box height.
    float contentHeight = 0;
    void SetOffset(float y);
    /// Lays the content's children out top-down, `rowHeight` apart, and sets contentHeight.
    void LayoutRows(float rowHeight);
    bool AddLook(LookHash& hash, LookReach& reach) const override;
    ComponentKind Kind() const override { return ComponentKind::ScrollList; }

    void OnBeginDrag(const PointerEvent& e) override { lastY = e.position.y; }
    void OnDrag(const PointerEvent& e) override {
        SetOffset(offset + (e.position.y - lastY));
        lastY = e.position.y;
    }
    void OnEndDrag(const PointerEvent&) override {}

private:
    GameObject* Content() const { return Object()->ChildCount() ? Object()->Child(0) : nullptr; }
    float offset = 0;
    float lastY = 0;
};

}  // namespace rt
