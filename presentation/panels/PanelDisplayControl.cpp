#include "presentation/panels/PanelDisplayControl.h"

#include "runtime/World.h"

namespace veltrane {
namespace {

bool Horizontal(PanelDirection d) { return d == PanelDirection::Left || d == PanelDirection::Right; }

float EdgePoint(PanelDirection d, float restPoint) {
    return (d == PanelDirection::Left || d == PanelDirection::Bottom) ? -restPoint : restPoint;
}

}  // namespace

rt::GameObject* PanelDisplayControl::Window() const {
    rt::GameObject* w = myWindow.Get();
    return w ? w : Object();
}

void PanelDisplayControl::OnEnable() {
    rt::GameObject* w = Window();
    auto& tweens = GetWorld().Tweens();
    tweens.Kill(w);
    rt::Vec3 p = w->LocalPosition();
    const float start = EdgePoint(enterFrom, restPoint);
    if (Horizontal(enterFrom)) {
        p.x = start;
        w->SetLocalPosition(p);
        tweens.MoveLocalX(w, settlePoint, slideTime).SetEase(rt::Ease::OutQuad);
    } else {
        p.y = start;
        w->SetLocalPosition(p);
        tweens.MoveLocalY(w, settlePoint, slideTime).SetEase(rt::Ease::OutQuad);
    }
}

void PanelDisplayControl::Hide() {
    rt::GameObject* w = Window();
    auto& tweens = GetWorld().Tweens();
    tweens.Kill(w);  // a slide-in still running would pull against the exit
    const float end = EdgePoint(exitTo, restPoint);
    rt::Ref<PanelDisplayControl> self(this);
    auto done = [self] {
        if (auto* s = self.Get()) s->DestroyIt();
    };
    if (Horizontal(exitTo))
        tweens.MoveLocalX(w, end, slideTime).SetEase(rt::Ease::OutQuad).OnComplete(done);
    else
        tweens.MoveLocalY(w, end, slideTime).SetEase(rt::Ease::OutQuad).OnComplete(done);
}

void PanelDisplayControl::DestroyIt() { GetWorld().Destroy(Object()); }

}  // namespace veltrane
