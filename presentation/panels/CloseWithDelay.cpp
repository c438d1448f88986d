/*
 * Starts an animation and a timer together; the timer hides the panel.
 */
#include "presentation/panels/CloseWithDelay.h"

namespace veltrane {

void CloseWithDelay::Awake() {
    // The base Awake binds the click, and this override would otherwise skip it.
    ButtonAction::Awake();
    if (auto* o = animationObject.Get())
        if (auto* a = o->GetComponent<rt::Animator>()) animator = a;
}

void CloseWithDelay::PlayAnimation() {
    if (auto* a = animator.Get()) a->Play(animationName);
    Invoke([this] { Close(); }, delay);
}

void CloseWithDelay::Close() {
    if (auto* p = panel.Get()) p->SetActive(false);
}

}  // namespace veltrane
