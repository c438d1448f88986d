#pragma once
// The day/night toggle: flips the look and shows a moon on its small image in the night look.
#include <string>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Image.h"

namespace veltrane {

class DayNightButton : public rt::Component {
public:
    bool myState = false;
    std::string nightSprite = "moon";
    rt::Ref<rt::Image> smallImage;

    void ToggleMode();
    void CheckNight();
    void SetButton();

protected:
    void Start() override;

private:
    rt::Subscription clicked;
    rt::Subscription nightChanged;
};

}  // namespace veltrane
