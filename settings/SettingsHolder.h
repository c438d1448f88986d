#pragma once
// Owner of the device settings: the night look flag and the two volumes. Loads them at start,
// keeps them for every screen, writes each change back and announces it on the world's
// settings channels (SettingsChannels), which the components that follow them subscribe to.
#include <string>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"
#include "settings/PreferenceKeys.h"

namespace veltrane {

class SettingsHolder : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<SettingsHolder>& Instance(rt::World& world) { return rt::InstanceOf<SettingsHolder>(world); }

    /// Night look on.
    bool NightEnabled() const { return nightEnabled; }
    float soundVolume = 0;
    float musicVolume = 0;

    // Authoring-time settings.
    float defaultVolume = prefs::kDefaultVolume;
    std::string soundString = prefs::kSoundVolume;
    std::string musicString = prefs::kMusicVolume;

    /// Sets the flag and announces a change; writes nothing.
    void SetNight(bool on);
    /// The night flag of the registered holder; day when there is none.
    static bool NightOn(rt::World& world) {
        const SettingsHolder* holder = Instance(world).Get();
        return holder && holder->NightEnabled();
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
    float LoadVolume(const std::string& key);

    bool nightEnabled = false;
};

}  // namespace veltrane
