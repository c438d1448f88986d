/*
 * Slides a window in from one side when enabled and, on Hide, out to the exit side before
 * destroying its own object. Both moves go through Slide, which keeps a handle to the latest
 * tween.
 */
#include "presentation/panels/PanelDisplayControl.h"

#include "runtime/World.h"

namespace veltrane {
namespace {

bool Horizontal(PanelDirection d) { return d == PanelDirection::Left || d == PanelDirection::Right; }

float EdgePoint(PanelDirection d, float restPoint) {
    // With a restPoint of 1200, Left and Bottom give -1200, Right and Top give 1200.
    return (d == PanelDirection::Left || d == PanelDirection::Bottom) ? -restPoint : restPoint;
}

}  // namespace

rt::GameObject* PanelDisplayControl::Window() const {
    rt::GameObject* w = myWindow.Get();
    return w ? w : Object();
}

rt::Tween& PanelDisplayControl::Slide(PanelDirection axis, float to) {
    // A Hide during the entrance must stop that tween first, or both could write the position.
    if (auto running = slide.lock()) running->Kill();
    rt::GameObject* w = Window();
    auto& tweens = GetWorld().Tweens();
    rt::Tween& t = Horizontal(axis) ? tweens.MoveLocalX(w, to, slideTime) : tweens.MoveLocalY(w, to, slideTime);
    t.SetEase(rt::Ease::OutQuad);
    slide = t.shared_from_this();
    return t;
}

void PanelDisplayControl::OnEnable() {
    rt::GameObject* w = Window();
    rt::Vec3 p = w->LocalPosition();
    (Horizontal(enterFrom) ? p.x : p.y) = EdgePoint(enterFrom, restPoint);
    w->SetLocalPosition(p);
    Slide(enterFrom, settlePoint);
}

void PanelDisplayControl::Hide() {
    // The component may be gone before the tween ends; the Ref then reads null.
    rt::Ref<PanelDisplayControl> self(this);
    Slide(exitTo, EdgePoint(exitTo, restPoint)).OnComplete([self] {
        if (auto* s = self.Get()) s->DestroyIt();
    });
}

void PanelDisplayControl::DestroyIt() { GetWorld().Destroy(Object()); }

}  // namespace veltrane
