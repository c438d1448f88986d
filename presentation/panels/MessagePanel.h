#pragma once
// The panel shown when a piece cannot be turned for want of rotations: it offers a rewarded
// video, or says that none is available (its button then disabled).
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class MessagePanel : public rt::Component {
public:
    rt::Ref<rt::Button> button;
    rt::Ref<rt::Text> text;

    void ShowVideo();

protected:
    void Start() override;
    void OnDisable() override { clicked.Reset(); }

private:
    rt::Subscription clicked;
};

/// The template the deck controller creates under "Canvas" when a rotation is refused.
rt::TemplatePtr MessagePanelTemplate();

}  // namespace veltrane
