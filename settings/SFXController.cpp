#include "settings/SFXController.h"

#include "runtime/GameObject.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

rt::Ref<SFXController> SFXController::instance;

void SFXController::Awake() {
    if (!rt::RegisterSingleInstance(instance, this)) return;
    audioSource = Object()->GetComponent<rt::AudioSource>();
}

const rt::AudioClipPtr* SFXController::ClipOf(SoundSFX soundSFX) const {
    switch (soundSFX) {
        case SoundSFX::Dozen: return &dozen;
        case SoundSFX::Combo: return &comboSound;
        case SoundSFX::Drop: return &dropSound;
        case SoundSFX::Invalid: return &invalidSound;
        case SoundSFX::InvitationReceived: return &invitationReceived;
        case SoundSFX::Accepted: return &invitationAccepted;
        case SoundSFX::Rejected: return &invitationRejected;
        case SoundSFX::NoResponse: return &invitationNoResponse;
        case SoundSFX::Starting: return &invitationStarting;
        case SoundSFX::Cancelled: return &cancelled;
        case SoundSFX::Win: return &win;
        case SoundSFX::Lose: return &lose;
        case SoundSFX::Draw: return &draw;
        case SoundSFX::Score: return &score;
        case SoundSFX::Explosion: return &explosion;
        case SoundSFX::Achieved: return &starAchieved;
    }
    return nullptr;
}

void SFXController::PlaySoundFX(SoundSFX soundSFX) {
    if (!audioSource) return;
    const rt::AudioClipPtr* clip = ClipOf(soundSFX);
    if (clip && *clip) audioSource->PlayOneShot(*clip);
}

void SFXController::PlayNumberSound(int number) {
    if (!audioSource || number < 1 || number > static_cast<int>(numbers.size())) return;
    if (const auto& clip = numbers[static_cast<size_t>(number - 1)]) audioSource->PlayOneShot(clip);
}

}  // namespace veltrane
