#include "settings/SettingsHolder.h"

#include "runtime/GameObject.h"
#include "runtime/PreferenceStore.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"
#include "settings/CascadePreview.h"
#include "settings/ColourAid.h"

namespace veltrane {

void SettingsHolder::Awake() {
    if (!rt::RegisterSingleInstance(this)) return;
    Object()->MarkSurvive();
}

void SettingsHolder::Start() {
    CheckMusic();
    CheckNight();
    CheckSound();
    ColourAid::Load(GetWorld());
    CascadePreview::Load(GetWorld());
}

float SettingsHolder::LoadVolume(const std::string& key, MusicVolumeEvent& channel) {
    rt::PreferenceStore& store = GetWorld().Prefs();
    // Presence of the key decides, so a stored 0 stays silent.
    float value = defaultVolume;
    if (store.HasKey(key))
        value = store.GetFloat(key, defaultVolume);
    else
        store.SetFloat(key, defaultVolume);
    channel.Invoke(value);
    store.Flush();
    return value;
}

void SettingsHolder::CheckMusic() { musicVolume = LoadVolume(musicString, musicVolumeEvent); }

void SettingsHolder::CheckSound() { soundVolume = LoadVolume(soundString, soundVolumeEvent); }

void SettingsHolder::CheckNight() {
    rt::PreferenceStore& store = GetWorld().Prefs();
    if (store.HasKey(prefs::kNightEnabled)) {
        nightEnabled = store.GetInt(prefs::kNightEnabled) != 0;
    } else {
        nightEnabled = false;
        store.SetInt(prefs::kNightEnabled, 0);
    }
}

void SettingsHolder::ToggleNight() {
    nightEnabled = !nightEnabled;
    nightEnabledEvent.Invoke(nightEnabled);
    GetWorld().Prefs().SetInt(prefs::kNightEnabled, nightEnabled ? 1 : 0);
}

void SettingsHolder::SetMusicVolume(float value) {
    musicVolume = value;
    musicVolumeEvent.Invoke(value);
    GetWorld().Prefs().SetFloat(musicString, value);
    GetWorld().Prefs().Flush();
}

void SettingsHolder::SetSoundVolume(float value) {
    soundVolume = value;
    soundVolumeEvent.Invoke(value);
    GetWorld().Prefs().SetFloat(soundString, value);
    GetWorld().Prefs().Flush();
}

}  // namespace veltrane
