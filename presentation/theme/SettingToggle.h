#pragma once
// A settings toggle for one stored on/off flag (the colour-blind aid, the cascade preview): a
// click flips the flag (stored at once); while it is on, an accent disc with a white icon
// covers the button.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Image.h"

namespace rt {
class PreferenceStore;
}

namespace veltrane {

class SettingToggle : public rt::Component {
public:
    /// Shown while the flag is on; its first child is the white icon.
    rt::Ref<rt::Image> onFace;
    bool (*isOn)(rt::World&) = nullptr;
    void (*set)(rt::World&, bool) = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    bool On() const { return isOn && isOn(GetWorld()); }
    void Show();
    rt::Subscription clicked;
    bool shownOn = false;
    bool shownNight = false;
};

}  // namespace veltrane
