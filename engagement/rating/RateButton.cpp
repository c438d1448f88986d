#include "engagement/rating/RateButton.h"

#include "engagement/rating/RateManager.h"
#include "profile/cloud/Analytics.h"
#include "runtime/Platform.h"
#include "runtime/World.h"

namespace veltrane {

void RateButton::Rate() {
    cloud::SendAnalyticsEvent(GetWorld(), "Rate");
    // The screen's rate manager knows the store page; the default one where there is none.
    const RateManager* manager = RateManager::Instance(GetWorld()).Get();
    GetWorld().Platform().OpenUrl(manager ? manager->androidAppUrl : GameLinks::Defaults().storePage);
}

}  // namespace veltrane
