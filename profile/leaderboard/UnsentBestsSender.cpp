#include "profile/leaderboard/UnsentBestsSender.h"

#include <algorithm>

#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "profile/leaderboard/OnlineBest.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"

namespace veltrane {

void UnsentBestsSender::Awake() {
    if (!rt::RegisterSingleInstance(this)) return;
    Object()->MarkSurvive();
    wait = firstWait;
    TryAt(GetWorld().Time());  // bests left by an earlier run go as soon as there is an account
}

UnsentBests& UnsentBestsSender::Bests() {
    if (!bests) {
        bests.emplace(GetWorld().Data());
        bests->Load();
    }
    return *bests;
}

void UnsentBestsSender::Queue(UnsentBest best) {
    rt::Log::Info("Leaderboard: the best of " + best.board + " (" + std::to_string(best.score) +
                  ") is kept to be sent later");
    Bests().Add(std::move(best));
    if (inFlight == 0) TryAt(std::max(nextTry, GetWorld().Time() + wait));
}

void UnsentBestsSender::TryAt(double t) {
    nextTry = t;
    GetWorld().WakeAt(t);  // an idle game still steps a frame then
}

void UnsentBestsSender::ServiceAnswered() {
    wait = firstWait;
    if (inFlight == 0) TryAt(GetWorld().Time());
}

void UnsentBestsSender::Update() {
    if (inFlight > 0 || GetWorld().Time() < nextTry || Bests().Empty()) return;
    SendAll();
}

void UnsentBestsSender::SendAll() {
    LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get();
    if (!login || !login->user || !services) {
        TryAt(GetWorld().Time() + wait);  // no account yet: look again later
        return;
    }
    away = false;
    const cloud::DatabaseReference root = services->Backend().Root();
    const std::string userId = login->user->userId;
    const std::vector<UnsentBest> sending = Bests().Entries();
    inFlight = static_cast<int>(sending.size());
    rt::Ref<UnsentBestsSender> self(this);
    for (const UnsentBest& best : sending) {
        std::string replay;
        if (!best.replayFile.empty()) {
            replay = replayBytes ? replayBytes(best.replayFile)
                                 : GetWorld().Data().Read(best.replayFile).value_or(std::string());
            if (replay.empty())
                rt::Log::Error("Leaderboard: the replay " + best.replayFile + " of an unsent best is gone");
        }
        OnlineBest::Publish(GetWorld(), root.ChildPath(best.board).Child(userId), best.score, best.scoreTime, replay,
                            [self, best](const cloud::CloudResult<cloud::Nothing>& r) {
                                UnsentBestsSender* me = self.Get();
                                if (!me) return;
                                const bool refused = !r.Completed() && OnlineBest::IsRefusal(r.error);
                                if (r.Completed()) {
                                    rt::Log::Info("Leaderboard: the unsent best of " + best.board + " (" +
                                                  std::to_string(best.score) + ") reached its board");
                                } else if (refused) {
                                    rt::Log::Error("Leaderboard: the board refused the unsent best of " + best.board +
                                                   " (" + std::to_string(best.score) + "), dropped: " + r.error);
                                }
                                if (r.Completed() || refused) me->Bests().Remove(best.board, best.score);
                                me->Sent(!r.Completed() && !refused);
                            });
    }
}

void UnsentBestsSender::Sent(bool serviceAway) {
    away = away || serviceAway;
    if (--inFlight > 0) return;
    if (away) {
        TryAt(GetWorld().Time() + wait);
        wait = std::min(wait * 2, longestWait);
    } else {
        wait = firstWait;
        TryAt(GetWorld().Time());  // bests queued while these were on their way
    }
}

}  // namespace veltrane
