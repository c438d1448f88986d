#include "engagement/sharing/SendInvitationButton.h"

#include "profile/cloud/Analytics.h"
#include "runtime/ShareSheet.h"
#include "runtime/World.h"

namespace veltrane {

void SendInvitationButton::SendInvite() {
    cloud::SendAnalyticsEvent(GetWorld(), "SendInvite");
    GetWorld().ShareSheet().ShareText(universalLink, "Veltrane - Game");
}

}  // namespace veltrane
