#include "profile/leaderboard/OnlineBest.h"

#include <algorithm>

#include "core/types/DailyDeal.h"
#include "formats/base64/Base64.h"
#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "profile/leaderboard/LeaderBoard.h"
#include "runtime/Log.h"

namespace veltrane::OnlineBest {
namespace {

// Returns 0 both without a local user and without an entry for the difficulty, so callers can
// compare a score with the result directly.
int LocalBest(LoginManager& login, Difficulty d) {
    if (!login.localUser) return 0;
    auto it = login.localUser->highScore.find(d);
    return it == login.localUser->highScore.end() ? 0 : it->second;
}

}  // namespace

void Merge(rt::World& world, Difficulty difficulty, const std::string& board,
           std::function<void(int mergedBest)> shown) {
    LoginManager* login = LoginManager::Instance(world).Get();
    cloud::CloudServices* services = cloud::CloudServices::Instance(world).Get();
    if (!login || !login->user || !services) return;
    cloud::CloudBackend& backend = services->Backend();
    backend.GetValue(backend.Child(board).Child(login->user->userId).Child("score"),
                     [&world, difficulty, shown](const cloud::CloudResult<cloud::DataSnapshot>& r) {
                         LoginManager* me = LoginManager::Instance(world).Get();
                         if (!r.Completed() || !r.value.Exists() || !me) return;
                         const int online = LeaderBoard::ParseScore(r.value.value);
                         if (online <= LocalBest(*me, difficulty)) return;
                         rt::Log::Info("Online best of " + std::string(DifficultyName(difficulty)) + " is " +
                                       std::to_string(online) + ", higher than this device's; keeping it");
                         me->UpdateHighScore(difficulty, online);
                         if (shown) shown(LocalBest(*me, difficulty));
                     });
}

std::string EntryJson(rt::World& world, int score, const std::string& scoreTime) {
    LeaderBoard entry;
    LoginManager* login = LoginManager::Instance(world).Get();
    if (login && login->user) {
        entry.userID = login->user->userId;
        std::string name = login->user->displayName;
        if (name.empty() && login->localUser && login->localUser->displayName) name = *login->localUser->displayName;
        entry.displayName = name;
    }
    entry.scoreTime = scoreTime;
    entry.score = score;
    return entry.ToJson();
}

void Publish(rt::World& world, const cloud::DatabaseReference& entry, int score, const std::string& scoreTime,
             std::string_view replayFile, cloud::Completion<cloud::Nothing> done) {
    cloud::CloudServices* services = cloud::CloudServices::Instance(world).Get();
    if (!services) return;
    std::string entryJson = EntryJson(world, score, scoreTime);
    if (replayFile.empty()) return services->Backend().SetJsonText(entry, entryJson, std::move(done));
    cloud::DatabaseReference replay = services->Backend().Child(kLeaderboardReplays);
    for (const std::string& segment : entry.Segments()) replay = replay.Child(segment);
    services->Backend().SetValue(replay, base64::Encode(replayFile),
                                 [&world, entry, entryJson = std::move(entryJson),
                                  done = std::move(done)](const cloud::CloudResult<cloud::Nothing>& r) {
                                     // The entry goes all the same: a board that does not verify takes it without.
                                     if (!r.Completed())
                                         rt::Log::Error("Leaderboard: the replay was not sent: " + r.error);
                                     if (cloud::CloudServices* s = cloud::CloudServices::Instance(world).Get())
                                         s->Backend().SetJsonText(entry, entryJson, done);
                                 });
}

bool IsRefusal(const std::string& error) {
    // The service's own answers read "… failed: HTTP 4xx"; a 5xx or a transport error is an outage.
    return error.find("failed: HTTP 4") != std::string::npos;
}

void SendOfflineBests(rt::World& world, const std::function<std::string(Difficulty)>& board,
                      const std::function<std::string()>& scoreTime) {
    LoginManager* login = LoginManager::Instance(world).Get();
    cloud::CloudServices* services = cloud::CloudServices::Instance(world).Get();
    if (!login || !login->user || !login->localUser || !services) return;
    cloud::CloudBackend& backend = services->Backend();
    for (Difficulty d : kAllDifficulties) {
        const int local = LocalBest(*login, d);
        if (local <= 0) continue;
        const cloud::DatabaseReference where = backend.Child(board(d)).Child(login->user->userId);
        const std::string time = scoreTime();
        backend.GetValue(
            where.Child("score"), [&world, d, local, where, time](const cloud::CloudResult<cloud::DataSnapshot>& r) {
                if (!r.Completed()) return;  // the service is still away: the next start tries again
                if (r.value.Exists() && LeaderBoard::ParseScore(r.value.value) >= local) return;
                cloud::CloudServices* s = cloud::CloudServices::Instance(world).Get();
                if (!s || !LoginManager::Instance(world)) return;
                rt::Log::Info("Leaderboard: sending the best of " + std::string(DifficultyName(d)) + " (" +
                              std::to_string(local) + ") that has not reached it yet");
                s->Backend().SetJsonText(
                    where, EntryJson(world, local, time), [d](const cloud::CloudResult<cloud::Nothing>& w) {
                        if (!w.Completed())
                            rt::Log::Error("Leaderboard: the best of " + std::string(DifficultyName(d)) +
                                           " was not sent: " + w.error);
                    });
            });
    }
}

}  // namespace veltrane::OnlineBest
