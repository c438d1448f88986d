#include "presentation/leaderboard/BestPlayersList.h"

#include <algorithm>

#include "core/flow/DailyCalendar.h"
#include "core/types/GameMode.h"
#include "presentation/leaderboard/LeaderboardRow.h"
#include "presentation/loading/LoadingViewItem.h"
#include "presentation/replay/EntryReplay.h"
#include "presentation/replay/WatchReplay.h"
#include "profile/LoginManager.h"
#include "profile/PlayerName.h"
#include "profile/cloud/CloudServices.h"
#include "runtime/Log.h"
#include "runtime/World.h"
#include "runtime/ui/ScrollList.h"
#include "settings/LocalizationManager.h"
#include "settings/LocalizedText.h"
#include "settings/NumberText.h"

namespace veltrane {

void BestPlayersList::ShowLoading(bool on) {
    if (!on) {
        waitingUntil.reset();
        askedEarly = false;
    }
    if (rt::GameObject* s = spinner.Get()) {
        s->SetActive(on);
        return;
    }
    if (LoadingViewItem* loading = LoadingViewItem::Instance(GetWorld()).Get()) loading->Show(on, this);
}

void BestPlayersList::ShowWaiting() {
    SetEmptyText(nullptr);
    waitingUntil = GetWorld().Time() + loadWait;
    askedEarly = true;
    ShowLoading(true);
}

void BestPlayersList::GiveUp() {
    ++generation;  // the answer, should it still come, is too late
    rt::Log::Error("Top players not loaded: no answer in " + std::to_string(static_cast<int>(loadWait)) + " s");
    ShowLoading(false);
    SetEmptyText("leaderboard_failed");
}

// A null key hides the text. A text without a LocalizedText is still shown, but keeps the words it
// has.
void BestPlayersList::SetEmptyText(const char* key) {
    rt::Text* t = emptyText.Get();
    if (!t) return;
    t->Object()->SetActive(key != nullptr);
    if (!key) return;
    if (auto* localized = t->Object()->GetComponent<LocalizedText>()) {
        localized->key = key;
        localized->SetMyLanguage();
    }
}

void BestPlayersList::PrepareLeaderBoard(Difficulty d) {
    // The wait begun by ShowWaiting goes on: one wait from the first sign of loading.
    if (!askedEarly || !waitingUntil) waitingUntil = GetWorld().Time() + loadWait;
    askedEarly = false;
    ShowLoading(true);
    difficulty = d;
    ++generation;
    show = false;
    leaders.clear();
    myEntry.reset();
    if (rt::GameObject* content = leaderBoardContentView.Get())
        for (size_t i = 0; i < content->ChildCount(); ++i) GetWorld().Destroy(content->Child(i));
    if (rateGame) rateGame();

    LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get();
    if (!login || !login->user || !services || !boardName) {
        ShowLoading(false);
        SetEmptyText("offline");
        return;
    }
    SetEmptyText(nullptr);
    user = login->user;
    cloud::CloudBackend& backend = services->Backend();
    rt::Ref<BestPlayersList> self(this);
    const int asked = generation;
    backend.GetValue(cloud::OrderByChildLimitToLast(backend.Root().ChildPath(boardName(d)), "score", topCount),
                     [self, asked](const cloud::CloudResult<cloud::DataSnapshot>& r) {
                         BestPlayersList* me = self.Get();
                         if (!me || asked != me->generation) return;
                         if (!r.Completed()) {
                             rt::Log::Error("Top players not loaded: " + r.error);
                             me->ShowLoading(false);
                             me->SetEmptyText("leaderboard_failed");
                             return;
                         }
                         me->leaders.clear();
                         me->leaderKeys.clear();
                         for (const auto& child : r.value.children) {
                             me->leaders.push_back(LeaderBoard::FromSnapshot(child));
                             me->leaderKeys.push_back(child.key);
                         }
                         std::reverse(me->leaders.begin(), me->leaders.end());
                         std::reverse(me->leaderKeys.begin(), me->leaderKeys.end());
                         me->show = true;
                         me->ShowLoading(false);
                     });
}

LeaderboardRow* BestPlayersList::AddRow(int rank, const LeaderBoard& entry, bool isMe) {
    rt::GameObject* content = leaderBoardContentView.Get();
    if (!content || !leaderBoardItemTemplate) return nullptr;
    rt::GameObject* row = GetWorld().Instantiate(leaderBoardItemTemplate, content);
    auto* r = row->GetComponent<LeaderboardRow>();
    if (r) r->SetUp(rank, entry.displayName.value_or(""), entry.score, isMe);
    return r;
}

void BestPlayersList::Layout() {
    rt::GameObject* content = leaderBoardContentView.Get();
    // The scroll list is looked for on the content's parent, not on the content itself.
    if (!content || !content->Parent()) return;
    if (auto* list = content->Parent()->GetComponent<rt::ScrollList>()) list->LayoutRows(rowHeight);
}

void BestPlayersList::Update() {
    if (waitingUntil && GetWorld().Time() >= *waitingUntil) GiveUp();
    if (!show) return;
    show = false;
    ShowLoading(false);
    const std::string me = user ? user->userId : std::string();
    bool found = false;
    topRows.clear();
    for (size_t i = 0; i < leaders.size(); ++i) {
        const bool mine = !me.empty() && leaders[i].userID && *leaders[i].userID == me;
        found = found || mine;
        topRows.emplace_back(AddRow(static_cast<int>(i) + 1, leaders[i], mine));
    }
    Layout();
    SetEmptyText(leaders.empty() ? "no_scores_yet" : nullptr);
    int myRank = 0;
    for (size_t i = 0; i < leaders.size() && !myRank; ++i)
        if (leaders[i].userID && *leaders[i].userID == me) myRank = static_cast<int>(i) + 1;
    rt::Log::Info("Top players of " + (boardName ? boardName(difficulty) : std::string()) + ": " +
                  std::to_string(leaders.size()) + " rows, own row " +
                  (found ? "at rank " + std::to_string(myRank) : std::string("not among them")));
    if (found) OfferWatching();
    if (found || me.empty()) return;
    cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get();
    if (!services || !boardName) return;
    cloud::CloudBackend& backend = services->Backend();
    rt::Ref<BestPlayersList> self(this);
    const int asked = generation;
    backend.GetValue(backend.Root().ChildPath(boardName(difficulty)).Child(me),
                     [self, asked](const cloud::CloudResult<cloud::DataSnapshot>& r) {
                         BestPlayersList* list = self.Get();
                         if (!list || asked != list->generation || !r.Completed()) return;
                         list->myEntry = LeaderBoard::FromSnapshot(r.value);
                         if (list->myEntry->score <= 0) return;
                         list->OfferWatching();
                         list->AddRowsAroundOwn(*list->myEntry, asked);
                     });
}

void BestPlayersList::OfferWatching() {
    cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get();
    if (!boardName || !services || !services->Backend().SharesBoards()) return;  // offline: nothing to watch
    const std::string board = boardName(difficulty);
    if (board != LeaderboardOf(DailyMode(daily::Today(GetWorld())))) return;  // today's daily only
    rt::World* world = &GetWorld();
    const std::string back = watchReturnScreen;
    for (std::size_t i = 0; i < topRows.size() && i < leaders.size() && i < leaderKeys.size(); ++i) {
        LeaderboardRow* row = topRows[i].Get();
        if (!row) continue;
        const std::string caption =
            CleanPlayerName(leaders[i].displayName.value_or("")) + " \u00B7 " +
            NumberText(leaders[i].score,
                       LocalizationManager::MyLanguage(LocalizationManager::CurrentLanguage(GetWorld())));
        row->OfferWatch([world, board, key = leaderKeys[i], caption, back] {
            // Fetched only now, when asked for: the list itself never costs the replays.
            FetchEntryReplay(*world, board, key, [world, caption, back](std::shared_ptr<const Replay> replay) {
                if (replay) WatchReplay(*world, std::move(replay), back, {}, caption);
            });
        });
    }
}

void BestPlayersList::AddRowsAroundOwn(const LeaderBoard& own, int asked) {
    cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get();
    if (!services || !boardName || !user) return;
    cloud::CloudBackend& backend = services->Backend();
    const cloud::DatabaseReference board = backend.Root().ChildPath(boardName(difficulty));
    const std::string me = user->userId;
    rt::Ref<BestPlayersList> self(this);
    auto alone = [self, own] {
        BestPlayersList* list = self.Get();
        if (!list) return;
        list->AddRow(-1, own, true);
        rt::Log::Info("Top players: own row added without a rank");
        list->Layout();
        list->SetEmptyText(nullptr);
    };
    auto live = [self, asked] { return self.Get() && self.Get()->generation == asked; };
    backend.GetRank(
        cloud::OrderByChildLimitToLast(board, "score", 1), own.score, me,
        [self, own, board, me, alone, live](const cloud::CloudResult<cloud::BoardRank>& rank) {
            if (!live()) return;
            if (!rank.Completed()) {
                rt::Log::Info("Top players: no rank for the own row: " + rank.error);
                return alone();
            }
            const auto place = static_cast<long long>(rank.value.Place());
            // live(): the list, and so its world and services, are still there.
            cloud::CloudBackend& b = cloud::CloudServices::Instance(self.Get()->GetWorld())->Backend();
            b.GetValue(cloud::AtAndAbove(board, "score", own.score, me, aroundCount), [self, own, board, me, place,
                                                                                       live](const auto& above) {
                if (!live()) return;
                cloud::CloudServices::Instance(self.Get()->GetWorld())
                    ->Backend()
                    .GetValue(
                        cloud::AtAndBelow(board, "score", own.score, me, aroundCount),
                        [self, own, me, place, above, live](const cloud::CloudResult<cloud::DataSnapshot>& below) {
                            if (!live()) return;
                            BestPlayersList* list = self.Get();
                            // Above: ascending from the own entry, so the i-th other one stands i places higher.
                            std::vector<LeaderBoard> over, under;
                            if (above.Completed())
                                for (const auto& c : above.value.children)
                                    if (c.key != me) over.push_back(LeaderBoard::FromSnapshot(c));
                            if (below.Completed())
                                for (const auto& c : below.value.children)
                                    if (c.key != me) under.push_back(LeaderBoard::FromSnapshot(c));
                            for (std::size_t i = over.size(); i-- > 0;) {
                                const long long at = place - static_cast<long long>(i) - 1;
                                if (at > topCount) list->AddRow(static_cast<int>(at), over[i], false);
                            }
                            list->AddRow(static_cast<int>(place), own, true);
                            for (std::size_t i = under.size(); i-- > 0;)
                                list->AddRow(static_cast<int>(place + static_cast<long long>(under.size() - i)),
                                             under[i], false);
                            rt::Log::Info("Top players: own row at rank " + std::to_string(place) + " with " +
                                          std::to_string(over.size()) + " above and " + std::to_string(under.size()) +
                                          " below");
                            list->Layout();
                            list->SetEmptyText(nullptr);
                        });
            });
        });
}

}  // namespace veltrane
