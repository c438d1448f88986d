#pragma once
// Binds a slider of the settings panel to one of the two volumes. Every movement is stored at
// once; a change made elsewhere (another slider) reaches this one on the next frame.
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Slider.h"
#include "settings/VolumeItem.h"

namespace veltrane {

class VolumeSliderScript : public rt::Component {
public:
    rt::Ref<rt::Slider> slider;
    VolumeItem volumeItem = VolumeItem::Music;
    float myValue = 0;

    void ValueChanged(float value);
    void SetMyValue();

protected:
    void Start() override;

private:
    rt::Subscription changed;
    rt::Subscription volumeChanged;
};

/// The holder's current value of `item`; false for an item outside the two or without a holder.
bool CurrentVolume(rt::World& world, VolumeItem item, float& value);

}  // namespace veltrane
