#pragma once
// A settings toggle for one stored on/off flag (the colour-blind aid, the cascade preview): a
// click flips the flag (stored at once); while it is on, an accent disc with a white icon
// covers the button.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Image.h"
#include "settings/SwitchSetting.h"

namespace veltrane {

class SettingToggle : public rt::Component {
public:
    /// Shown while the flag is on; its first child is the white icon.
    rt::Ref<rt::Image> onFace;
    /// The world's switch this toggle shows and flips.
    SwitchSetting& (*setting)(rt::World&) = nullptr;

protected:
    void Start() override;

private:
    bool On() const { return setting && setting(GetWorld()).On(); }
    void Show();
    rt::Subscription clicked;
    rt::Subscription switched;
    rt::Subscription nightChanged;
    bool shownOn = false;
    bool shownNight = false;
};

}  // namespace veltrane
