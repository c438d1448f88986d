#pragma once
// The daily deal's share button: its click shares the day's text ("Daily 2026-12-24") and the
// player's streak, so a friend can play the same decks that day, with the invitation link.
#include <cstdint>
#include <string>

#include "core/types/DailyDeal.h"
#include "engagement/GameLinks.h"
#include "presentation/panels/ButtonAction.h"

namespace veltrane {

class ShareDailyButton : public ButtonAction {
public:
    CalendarDay day;
    /// The player's current daily streak; none is told while it is 0.
    int32_t streak = 0;
    std::string universalLink = GameLinks::Defaults().invitationLink;

    /// "Daily 2026-12-24 · 5-day streak · the same decks for everyone today. Play it in
    /// Veltrane: <link>".
    std::string ShareText() const;
    void ShareDay();

protected:
    void OnClicked() override { ShareDay(); }
};

}  // namespace veltrane
