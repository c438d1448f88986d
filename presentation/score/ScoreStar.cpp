#include "presentation/score/ScoreStar.h"

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "settings/SFXController.h"

namespace veltrane {

void ScoreStar::Awake() {
    if (auto* face = Object()->Child(0)) face->SetActive(false);
    animator = Object()->GetComponent<rt::Animator>();
}

void ScoreStar::SetAchived(bool achieved) {
    if (auto* face = Object()->Child(0)) face->SetActive(achieved);
    if (!achieved) return;
    Burst();
    StartCoroutine(Spin());
}

void ScoreStar::Burst() {
    const int count = Rand().Range(minParticleCount, maxParticleCount);
    if (count <= 0 || !myParticle) return;
    rt::GameObject* holder = Object();
    // Climbs up to three parents, so the particles hang outside the badge and do not turn with it.
    for (int i = 0; i < 3 && holder; ++i) holder = holder->Parent();
    const rt::Vec3 at = Object()->WorldPosition();
    for (int i = 0; i < count; ++i) {
        rt::GameObject* p = GetWorld().Instantiate(myParticle, holder);
        p->SetWorldPosition(at);
        p->SetLocalRotation(0);
    }
}

rt::Task ScoreStar::Spin() {
    if (auto* a = animator.Get()) a->SetBool("Rotate", true);
    SFXController::Play(GetWorld(), SoundSFX::Score);
    const float length = animator ? animator->StateLength(animationClip) : 0.0f;
    co_await rt::WaitSeconds(length);
    if (auto* a = animator.Get()) a->SetBool("Rotate", false);
}

}  // namespace veltrane
