#pragma once
// Owner of the device settings: the night look flag and the two volumes. Loads them at start,
// keeps them for every screen, writes each change back and announces it. Consumers poll the
// fields once per frame; nothing in the game needs to subscribe to the channels.
#include <string>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"
#include "settings/PreferenceKeys.h"
#include "settings/SettingsEvents.h"

namespace veltrane {

class SettingsHolder : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<SettingsHolder>& Instance(rt::World& world) { return rt::InstanceOf<SettingsHolder>(world); }

    NightEnabledEvent nightEnabledEvent;
    SoundVolumeEvent soundVolumeEvent;
    MusicVolumeEvent musicVolumeEvent;

    /// Night look on. Setting it directly raises nothing and writes nothing.
    bool nightEnabled = false;
    float soundVolume = 0;
    float musicVolume = 0;

    // Authoring-time settings.
    float defaultVolume = prefs::kDefaultVolume;
    std::string soundString = prefs::kSoundVolume;
    std::string musicString = prefs::kMusicVolume;

    void SetNight(bool on) { nightEnabled = on; }
    /// The night flag of the registered holder; day when there is none.
    static bool NightOn(rt::World& world) {
        const SettingsHolder* holder = Instance(world).Get();
        return holder && holder->nightEnabled;
    }
    /// Flips the flag, announces it and stores it (the store is flushed later).
    void ToggleNight();
    /// Sets, announces, stores and flushes; also when the value is unchanged.
    void SetMusicVolume(float value);
    void SetSoundVolume(float value);

    void CheckMusic();
    void CheckNight();
    void CheckSound();

protected:
    void Awake() override;
    void Start() override;

private:
    float LoadVolume(const std::string& key, MusicVolumeEvent& channel);
};

}  // namespace veltrane
