#include "engagement/sharing/SendInvitationButton.h"

#include "profile/cloud/Analytics.h"
#include "runtime/GameObject.h"
#include "runtime/ShareSheet.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane {

void SendInvitationButton::Start() {
    auto* button = Object()->GetComponent<rt::Button>();
    if (!button) return;
    rt::Ref<SendInvitationButton> self(this);
    clicked = button->onClick.Subscribe([self] {
        if (auto* me = self.Get()) me->SendInvite();
    });
}

void SendInvitationButton::SendInvite() {
    cloud::SendAnalyticsEvent("SendInvite");
    GetWorld().ShareSheet().ShareText(universalLink, "Veltrane - Game");
}

}  // namespace veltrane
