#include "settings/VolumeSliderScript.h"

#include "runtime/GameObject.h"
#include "settings/SettingsChannels.h"
#include "settings/SettingsHolder.h"

namespace veltrane {

bool CurrentVolume(rt::World& world, VolumeItem item, float& value) {
    SettingsHolder* holder = SettingsHolder::Instance(world).Get();
    if (!holder) return false;
    switch (item) {
        case VolumeItem::Music: value = holder->musicVolume; return true;
        case VolumeItem::Sound: value = holder->soundVolume; return true;
    }
    return false;
}

void VolumeSliderScript::Start() {
    slider = Object()->GetComponent<rt::Slider>();
    if (rt::Slider* s = slider.Get()) changed = s->onValueChanged.Subscribe([this](float v) { ValueChanged(v); });
    SetMyValue();
    volumeChanged = SettingsChannels::Of(GetWorld()).Volume(volumeItem).Follow(this, [this](float) { SetMyValue(); });
}

void VolumeSliderScript::SetMyValue() {
    float value = 0;
    if (!CurrentVolume(GetWorld(), volumeItem, value)) return;
    // Showing the value is not a movement of the player's: it must not be stored again.
    if (rt::Slider* s = slider.Get()) s->SetValueWithoutNotify(value);
    myValue = value;
}

void VolumeSliderScript::ValueChanged(float value) {
    SettingsHolder* holder = SettingsHolder::Instance(GetWorld()).Get();
    if (!holder) return;
    switch (volumeItem) {
        case VolumeItem::Music: holder->SetMusicVolume(value); break;
        case VolumeItem::Sound: holder->SetSoundVolume(value); break;
    }
}

}  // namespace veltrane
