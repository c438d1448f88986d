#pragma once
// The rating panel: its two buttons pass the player's answer to the rate manager, and the
// panel then slides away.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Button.h"

namespace veltrane {

class RatePanel : public rt::Component {
public:
    rt::Ref<rt::Button> rateNowButton;
    rt::Ref<rt::Button> rateLaterButton;

    void RateNow();
    void RateLater();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Close();
    rt::Subscription now, later;
};

}  // namespace veltrane
