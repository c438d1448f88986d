#pragma once
// Makes the audio output on its object follow one of the two volumes, a frame after a change.
#include "runtime/Audio.h"
#include "runtime/Ref.h"
#include "settings/VolumeItem.h"

namespace veltrane {

class VolumeController : public rt::Component {
public:
    rt::Ref<rt::AudioSource> source;
    float myValue = 0;
    VolumeItem volumeItem = VolumeItem::Music;

    void SetMyValue();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace veltrane
