#include "settings/SettingsHolder.h"

#include "runtime/GameObject.h"
#include "runtime/PreferenceStore.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"
#include "settings/CascadePreview.h"
#include "settings/ColourAid.h"
#include "settings/SettingsChannels.h"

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

float SettingsHolder::LoadVolume(const std::string& key) {
    rt::PreferenceStore& store = GetWorld().Prefs();
    // Presence of the key decides, so a stored 0 stays silent.
    float value = defaultVolume;
    if (store.HasKey(key))
        value = store.GetFloat(key, defaultVolume);
    else
        store.SetFloat(key, defaultVolume);
    store.Flush();
    return value;
}

void SettingsHolder::CheckMusic() {
    musicVolume = LoadVolume(musicString);
    SettingsChannels::Of(GetWorld()).music.Raise(musicVolume);
}

void SettingsHolder::CheckSound() {
    soundVolume = LoadVolume(soundString);
    SettingsChannels::Of(GetWorld()).sound.Raise(soundVolume);
}

void SettingsHolder::CheckNight() {
    rt::PreferenceStore& store = GetWorld().Prefs();
    if (store.HasKey(prefs::kNightEnabled)) {
        SetNight(store.GetInt(prefs::kNightEnabled) != 0);
    } else {
        SetNight(false);
        store.SetInt(prefs::kNightEnabled, 0);
    }
}

void SettingsHolder::SetNight(bool on) {
    if (on == nightEnabled) return;
    nightEnabled = on;
    SettingsChannels::Of(GetWorld()).night.Raise(nightEnabled);
}

void SettingsHolder::ToggleNight() {
    SetNight(!nightEnabled);
    GetWorld().Prefs().SetInt(prefs::kNightEnabled, nightEnabled ? 1 : 0);
}

void SettingsHolder::SetMusicVolume(float value) {
    musicVolume = value;
    SettingsChannels::Of(GetWorld()).music.Raise(value);
    GetWorld().Prefs().SetFloat(musicString, value);
    GetWorld().Prefs().Flush();
}

void SettingsHolder::SetSoundVolume(float value) {
    soundVolume = value;
    SettingsChannels::Of(GetWorld()).sound.Raise(value);
    GetWorld().Prefs().SetFloat(soundString, value);
    GetWorld().Prefs().Flush();
}

}  // namespace veltrane
