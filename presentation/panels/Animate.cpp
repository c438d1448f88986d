/*
 * Drives a panel's animator: Awake rests it in Idle, and Dismiss runs a coroutine that returns it
 * there once the dismiss time has passed.
 */
#include "presentation/panels/Animate.h"

#include "runtime/GameObject.h"
#include "runtime/Log.h"

namespace veltrane {

void Animate::Awake() {
    animator = Object()->GetComponent<rt::Animator>();
    if (auto* a = animator.Get()) a->Play("Idle");
    rt::Log::Info(Object()->Name());
}

void Animate::Show() {
    rt::Animator* a = animator.Get();
    if (!a) return;
    a->SetEnabled(true);
    a->Play("Show");
}

void Animate::Dismiss() { StartCoroutine(DismissSequence()); }

void Animate::DismissLate() {
    Invoke([this] { Dismiss(); }, 0.3f);
}

rt::Task Animate::DismissSequence() {
    rt::Animator* a = animator.Get();
    if (!a) co_return;
    a->SetEnabled(true);
    a->Play("Dismiss");
    co_await rt::WaitSeconds(a->StateLength(myAnimation));
    // Fetched again after the wait, as the animator may have been destroyed meanwhile.
    if (auto* still = animator.Get()) still->Play("Idle");
}

}  // namespace veltrane
