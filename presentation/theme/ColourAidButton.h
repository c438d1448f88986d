#pragma once
// The settings' colour-blind aid toggle: a click turns the aid on or off (stored at once); while
// it is on, an accent disc with a white icon covers the button.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Image.h"

namespace veltrane {

class ColourAidButton : public rt::Component {
public:
    /// Shown while the aid is on; its first child is the white icon.
    rt::Ref<rt::Image> onFace;

protected:
    void Start() override;
    void Update() override;

private:
    void Show();
    rt::Subscription clicked;
    bool shownOn = false;
    bool shownNight = false;
};

}  // namespace veltrane
