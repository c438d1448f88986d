#include "presentation/leaderboard/BestPlayersList.h"

#include <algorithm>

#include "presentation/leaderboard/LeaderboardRow.h"
#include "presentation/loading/LoadingViewItem.h"
#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "runtime/Log.h"
#include "runtime/World.h"
#include "runtime/ui/ScrollList.h"
#include "settings/LocalizedText.h"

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
                         for (const auto& child : r.value.children)
                             me->leaders.push_back(LeaderBoard::FromSnapshot(child));
                         std::reverse(me->leaders.begin(), me->leaders.end());
                         me->show = true;
                         me->ShowLoading(false);
                     });
}

void BestPlayersList::AddRow(int rank, const LeaderBoard& entry, bool isMe) {
    rt::GameObject* content = leaderBoardContentView.Get();
    if (!content || !leaderBoardItemTemplate) return;
    rt::GameObject* row = GetWorld().Instantiate(leaderBoardItemTemplate, content);
    if (auto* r = row->GetComponent<LeaderboardRow>())
        r->SetUp(rank, entry.displayName.value_or(""), entry.score, isMe);
}

void BestPlayersList::Layout() {
    rt::GameObject* content = leaderBoardContentView.Get();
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
    for (size_t i = 0; i < leaders.size(); ++i) {
        const bool mine = !me.empty() && leaders[i].userID && *leaders[i].userID == me;
        found = found || mine;
        AddRow(static_cast<int>(i) + 1, leaders[i], mine);
    }
    Layout();
    SetEmptyText(leaders.empty() ? "no_scores_yet" : nullptr);
    int myRank = 0;
    for (size_t i = 0; i < leaders.size() && !myRank; ++i)
        if (leaders[i].userID && *leaders[i].userID == me) myRank = static_cast<int>(i) + 1;
    rt::Log::Info("Top players of " + (boardName ? boardName(difficulty) : std::string()) + ": " +
                  std::to_string(leaders.size()) + " rows, own row " +
                  (found ? "at rank " + std::to_string(myRank) : std::string("not among them")));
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
                         list->AddRow(-1, *list->myEntry, true);
                         rt::Log::Info("Top players: own row added without a rank");
                         list->Layout();
                         list->SetEmptyText(nullptr);
                     });
}

}  // namespace veltrane
