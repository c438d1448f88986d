#pragma once
// Makes the audio output on its object follow one of the two volumes as it changes.
#include "runtime/Audio.h"
#include "runtime/EventChannel.h"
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

private:
    rt::Subscription volumeChanged;
};

}  // namespace veltrane
