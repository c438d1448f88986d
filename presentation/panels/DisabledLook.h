#pragma once
// Makes a button that cannot be pressed look it: while its Button is not interactable, every
// image and text of the button is drawn faded; pressable again, they get their colours back.
// Colours the theme writes meanwhile (day and night) are taken over and faded in turn.
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/ui/Graphic.h"

namespace veltrane {

class DisabledLook : public rt::Component {
public:
    /// The share of the alpha a disabled button keeps.
    static constexpr float kFade = 0.4f;

protected:
    /// Late in the step, so a button switched off or on anywhere in it looks so in that step.
    void LateUpdate() override;

private:
    struct Faded {
        rt::Ref<rt::Graphic> graphic;
        uint8_t full = 255;
        uint8_t faded = 255;
    };
    std::vector<Faded> faded;
};

}  // namespace veltrane
