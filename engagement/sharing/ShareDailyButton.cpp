#include "engagement/sharing/ShareDailyButton.h"

#include "profile/cloud/Analytics.h"
#include "runtime/ShareSheet.h"
#include "runtime/World.h"

namespace veltrane {

std::string ShareDailyButton::ShareText() const {
    const std::string streakText = streak > 0 ? " · " + std::to_string(streak) + "-day streak" : "";
    return "Daily " + DayKey(day) + streakText +
           " · the same decks for everyone today. Play it in Veltrane: " + universalLink;
}

void ShareDailyButton::ShareDay() {
    cloud::SendAnalyticsEvent(GetWorld(), "ShareDaily");
    GetWorld().ShareSheet().ShareText(ShareText(), "Veltrane - Daily " + DayKey(day));
}

}  // namespace veltrane
