#include "settings/VolumeController.h"

#include "runtime/GameObject.h"
#include "settings/SettingsChannels.h"
#include "settings/VolumeSliderScript.h"

namespace veltrane {

void VolumeController::Start() {
    source = Object()->GetComponent<rt::AudioSource>();
    SetMyValue();
    volumeChanged = SettingsChannels::Of(GetWorld()).Volume(volumeItem).Follow(this, [this](float) { SetMyValue(); });
}

void VolumeController::SetMyValue() {
    float value = 0;
    if (!CurrentVolume(GetWorld(), volumeItem, value)) return;
    if (rt::AudioSource* s = source.Get()) s->SetVolume(value);
    myValue = value;
}

}  // namespace veltrane
