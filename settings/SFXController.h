#pragma once
// Plays the short effects and the number sounds on the audio output of its own object.
// One per screen; it lives with the object that carries it.
#include <vector>

#include "runtime/Audio.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"
#include "settings/SoundSFX.h"

namespace veltrane {

class SFXController : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<SFXController>& Instance(rt::World& world) { return rt::InstanceOf<SFXController>(world); }

    /// Number sounds: index 0 for the value 1 up to index 8 for the value 9.
    std::vector<rt::AudioClipPtr> numbers;
    rt::AudioClipPtr dozen, comboSound, dropSound, invalidSound, invitationReceived, invitationAccepted,
        invitationRejected, invitationNoResponse, invitationStarting, cancelled, win, lose, draw, score, explosion,
        starAchieved;
    /// Found on the own object when first activated; reads as none once that output is gone.
    rt::Ref<rt::AudioSource> audioSource;

    /// Plays the clip of the effect once over whatever plays; unknown values play nothing.
    void PlaySoundFX(SoundSFX soundSFX);
    /// Plays the sound of a cell value 1..9; other values play nothing.
    void PlayNumberSound(int number);

    /// Gives every effect and number its clip of the game's generated audio
    /// ("sfx_drop", "number_1", ...).
    static void UseGameClips(SFXController& controller);

    /// The clip an effect plays, or none.
    const rt::AudioClipPtr* ClipOf(SoundSFX soundSFX) const;
    rt::AudioClipPtr* ClipSlot(SoundSFX soundSFX);

    /// Conveniences for callers that may run on a screen without a controller.
    static void Play(rt::World& world, SoundSFX soundSFX) {
        if (SFXController* c = Instance(world).Get()) c->PlaySoundFX(soundSFX);
    }
    static void PlayNumber(rt::World& world, int number) {
        if (SFXController* c = Instance(world).Get()) c->PlayNumberSound(number);
    }

protected:
    void Awake() override;
};

}  // namespace veltrane
