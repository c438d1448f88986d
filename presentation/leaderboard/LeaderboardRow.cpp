#include "presentation/leaderboard/LeaderboardRow.h"

#include "profile/PlayerName.h"

namespace veltrane {

void LeaderboardRow::SetUp(int rank, const std::string& name, int score, bool isMe) {
    // Only negative ranks are blanked: -1 gives an empty text, while 0 would be printed.
    if (rt::Text* t = userRank.Get()) t->text = rank < 0 ? std::string() : std::to_string(rank);
    if (rt::Text* t = displayName.Get()) t->text = CleanPlayerName(name);
    if (rt::Text* t = scoreValue.Get()) t->text = std::to_string(score);
    if (rt::GameObject* m = thatsMe.Get()) m->SetActive(isMe);
}

void LeaderboardRow::OfferWatch(std::function<void()> watch) {
    rt::Button* button = watchButton.Get();
    if (!button) return;
    button->Object()->SetActive(static_cast<bool>(watch));
    // The name gives way to the button: a long one is cut before it, never runs under it.
    if (rt::Text* name = displayName.Get()) {
        rt::GameObject* box = name->Object();
        if (nameWidth < 0) {
            nameWidth = box->Size().x;
            nameX = box->LocalPosition().x;
        }
        const float cut = watch ? button->Object()->Size().x + 16 : 0;
        box->SetSize({nameWidth - cut, box->Size().y});
        box->SetLocalPosition({nameX - cut / 2, box->LocalPosition().y, 0});
    }
    watching = std::move(watch);
    if (listening) return;
    listening = true;
    button->onClick.AddListener([self = rt::Ref<LeaderboardRow>(this)] {
        if (LeaderboardRow* row = self.Get(); row && row->watching) row->watching();
    });
}

}  // namespace veltrane
