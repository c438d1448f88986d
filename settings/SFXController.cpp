#include "settings/SFXController.h"

#include <iterator>
#include <string>

#include "runtime/GameObject.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

void SFXController::Awake() {
    if (!rt::RegisterSingleInstance(this)) return;
    audioSource = Object()->GetComponent<rt::AudioSource>();
}

namespace {

// The field of each effect, in enum order.
constexpr rt::AudioClipPtr SFXController::*kClipFields[] = {
    &SFXController::dozen,
    &SFXController::comboSound,
    &SFXController::dropSound,
    &SFXController::invalidSound,
    &SFXController::invitationReceived,
    &SFXController::invitationAccepted,
    &SFXController::invitationRejected,
    &SFXController::invitationNoResponse,
    &SFXController::invitationStarting,
    &SFXController::cancelled,
    &SFXController::win,
    &SFXController::lose,
    &SFXController::draw,
    &SFXController::score,
    &SFXController::explosion,
    &SFXController::starAchieved,
};
// Stops the build when the counts differ. The order is not checked: two swapped rows would
// exchange their effects' clips.
static_assert(std::size(kClipFields) == kSoundEffectCount, "one field per effect");

}  // namespace

const rt::AudioClipPtr* SFXController::ClipOf(SoundSFX soundSFX) const {
    // A negative value turns into a huge size_t, so the one upper bound rejects it too.
    const auto i = static_cast<size_t>(soundSFX);
    return i < kSoundEffectCount ? &(this->*kClipFields[i]) : nullptr;
}

// Casting const away is allowed because ClipSlot itself runs on a non-const object; null for an
// unknown effect passes through.
rt::AudioClipPtr* SFXController::ClipSlot(SoundSFX soundSFX) { return const_cast<rt::AudioClipPtr*>(ClipOf(soundSFX)); }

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
    // Cleared first, so a second call leaves nine clips and not eighteen.
    c.numbers.clear();
    for (int n = 1; n <= 9; ++n) c.numbers.push_back(rt::MakeClip("number_" + std::to_string(n)));
    // Effects listed in kSoundEffects must lie below kSoundEffectCount, as ClipSlot gives null
    // beyond it.
    for (const SoundEffect& e : kSoundEffects) *c.ClipSlot(e.effect) = rt::MakeClip(std::string("sfx_") + e.stem);
}

}  // namespace veltrane
