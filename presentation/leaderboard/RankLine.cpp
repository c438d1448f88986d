#include "presentation/leaderboard/RankLine.h"

#include <algorithm>

#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "settings/LocalizationManager.h"
#include "settings/NumberText.h"

namespace veltrane {

std::string RankLineText(rt::World& world, const cloud::BoardRank& rank, bool daily, Language language) {
    return FormatText(Localize(world, daily ? "rank_line_daily" : "rank_line"),
                      {NumberText(static_cast<std::int64_t>(rank.Place()), language),
                       NumberText(static_cast<std::int64_t>(std::max(rank.total, rank.Place())), language),
                       NumberText(rank.TopPercent(), language)});
}

void ShowRankLine(rt::Ref<rt::Text> line, const std::string& board, int score, bool daily,
                  std::function<void(const cloud::BoardRank&)> known) {
    rt::Text* shown = line.Get();
    if (!shown) return;
    shown->Object()->SetActive(false);
    rt::World& world = shown->Object()->GetWorld();
    LoginManager* login = LoginManager::Instance(world).Get();
    cloud::CloudServices* services = cloud::CloudServices::Instance(world).Get();
    if (!login || !login->user || !services) return;
    cloud::CloudBackend& backend = services->Backend();
    backend.GetRank(
        cloud::OrderByChildLimitToLast(backend.Root().ChildPath(board), "score", 1), score, login->user->userId,
        [line, daily, known, board](const cloud::CloudResult<cloud::BoardRank>& r) {
            if (!r.Completed()) {
                rt::Log::Info("Rank not shown: " + r.error);
                return;
            }
            rt::Log::Info(
                "Rank shown: #" + NumberText(static_cast<std::int64_t>(r.value.Place()), Language::English) + " of " +
                NumberText(static_cast<std::int64_t>(std::max(r.value.total, r.value.Place())), Language::English) +
                " on " + board);
            if (known) known(r.value);
            rt::Text* t = line.Get();
            if (!t) return;
            rt::World& w = t->Object()->GetWorld();
            t->text = RankLineText(w, r.value, daily,
                                   LocalizationManager::MyLanguage(LocalizationManager::CurrentLanguage(w)));
            t->Object()->SetActive(true);
        });
}

}  // namespace veltrane
