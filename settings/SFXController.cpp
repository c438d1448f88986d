#include "settings/SFXController.h"

#include <string>
#include <utility>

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
    rt::AudioSource* output = audioSource.Get();
    if (!output) return;
    const rt::AudioClipPtr* clip = ClipOf(soundSFX);
    if (clip && *clip) output->PlayOneShot(*clip);
}

void SFXController::PlayNumberSound(int number) {
    // Outside 1..9 (or the clips given) nothing plays rather than reading past the list.
    rt::AudioSource* output = audioSource.Get();
    if (!output || number < 1 || number > static_cast<int>(numbers.size())) return;
    if (const auto& clip = numbers[static_cast<size_t>(number - 1)]) output->PlayOneShot(clip);
}

void SFXController::UseGameClips(SFXController& c) {
    c.numbers.clear();
    for (int n = 1; n <= 9; ++n) c.numbers.push_back(rt::MakeClip("number_" + std::to_string(n)));
    const std::pair<rt::AudioClipPtr*, const char*> effects[] = {
        {&c.dozen, "dozen"},
        {&c.comboSound, "combo"},
        {&c.dropSound, "drop"},
        {&c.invalidSound, "invalid"},
        {&c.invitationReceived, "invitation_received"},
        {&c.invitationAccepted, "invitation_accepted"},
        {&c.invitationRejected, "invitation_rejected"},
        {&c.invitationNoResponse, "invitation_no_response"},
        {&c.invitationStarting, "invitation_starting"},
        {&c.cancelled, "cancelled"},
        {&c.win, "win"},
        {&c.lose, "lose"},
        {&c.draw, "draw"},
        {&c.score, "score"},
        {&c.explosion, "explosion"},
        {&c.starAchieved, "achieved"},
    };
    for (auto [clip, name] : effects) *clip = rt::MakeClip(std::string("sfx_") + name);
}

}  // namespace veltrane
