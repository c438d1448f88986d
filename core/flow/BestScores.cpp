#include "core/flow/BestScores.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "core/flow/Parameters.h"
#include "core/flow/SavedGameStore.h"
#include "core/stats/PlayStatistics.h"
#include "profile/LoginManager.h"
#include "profile/User.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"

namespace veltrane {

User* BestScores::LocalUser(rt::World& world) {
    if (LoginManager* login = LoginManager::Instance(world).Get()) {
        if (!login->localUser) login->GetLocalUser();
        if (login->localUser) return &*login->localUser;
    }
    if (!fallbackUser) {
        rt::Log::Error("GameController: no local user record; best scores are kept for this screen only");
        fallbackUser = std::make_shared<User>();
    }
    return fallbackUser.get();
}

// Having a value is what switches to daily mode, so a day best of 0 counts too; negative input
// becomes 0.
void BestScores::UseDaily(int32_t dayBest) { dailyBest = std::max<int32_t>(dayBest, 0); }

int32_t BestScores::Best(rt::World& world, Difficulty difficulty) {
    if (dailyBest) return *dailyBest;
    User* user = LocalUser(world);
    auto it = user->highScore.find(difficulty);
    return it == user->highScore.end() ? 0 : it->second;
}

int32_t BestScores::BestOrNew(rt::World& world, Difficulty difficulty) {
    if (dailyBest) return *dailyBest;
    User* user = LocalUser(world);
    auto it = user->highScore.find(difficulty);
    if (it == user->highScore.end()) it = user->highScore.emplace(difficulty, 0).first;
    return it->second;
}

bool BestScores::Raise(rt::World& world, Difficulty difficulty, int32_t score) {
    if (Best(world, difficulty) >= score) return false;
    if (dailyBest) {
        dailyBest = score;
        return true;
    }
    LocalUser(world)->highScore[difficulty] = score;
    return true;
}

void BestScores::MergeSaved(rt::World& world, Difficulty difficulty, int32_t savedBest) {
    if (dailyBest) {
        dailyBest = std::max(*dailyBest, savedBest);
        return;
    }
    User* user = LocalUser(world);
    auto it = user->highScore.find(difficulty);
    if (it == user->highScore.end()) {
        user->highScore[difficulty] = savedBest;
    } else if (it->second < savedBest) {
        it->second = savedBest;
        // Only the saved game knew this best (the app stopped before the game ended); put it in
        // the record's file too, or the next re-read of the record would drop it for good.
        if (LoginManager* login = LoginManager::Instance(world).Get()) login->UpdateHighScore(difficulty, savedBest);
    }
}

int32_t HighestKnownBest(rt::World& world, Difficulty difficulty) {
    int32_t best = 0;
    if (LoginManager* login = LoginManager::Instance(world).Get(); login && login->localUser) {
        auto it = login->localUser->highScore.find(difficulty);
        if (it != login->localUser->highScore.end()) best = it->second;
    }
    const std::string device = world.Prefs().GetString(Parameters::DeviceBestScore(difficulty), "0");
    char* end = nullptr;
    const long deviceBest = std::strtol(device.c_str(), &end, 10);
    if (end && *end == '\0' && deviceBest > best && deviceBest <= INT32_MAX) best = static_cast<int32_t>(deviceBest);
    if (auto saved = SavedGameStore(world.Data(), difficulty).PeekBest()) best = std::max(best, *saved);
    return best;
}

int32_t HighestKnownDailyBest(rt::World& world, const CalendarDay& day) {
    int32_t best = PlayStatistics::Load(world.Data()).DailyBest(day);
    // A daily game is saved under its own day's mode, so another day's save cannot raise this
    // best.
    if (auto saved = SavedGameStore(world.Data(), DailyMode(day)).PeekBest()) best = std::max(best, *saved);
    return best;
}

int32_t AllTimeDailyBest(rt::World& world) { return PlayStatistics::Load(world.Data()).Totals("Daily").best; }

void BestScores::RecordGameOverBest(rt::World& world, Difficulty difficulty, int32_t score) {
    // A daily's best is kept with the day in the statistics record, written at game over.
    if (dailyBest) return;
    world.Prefs().SetString(Parameters::DeviceBestScore(difficulty), std::to_string(score));
    world.Prefs().Flush();
    if (LoginManager* login = LoginManager::Instance(world).Get()) {
        login->UpdateHighScore(difficulty, score);
    } else if (User* user = LocalUser(world)) {
        user->highScore[difficulty] = std::max(user->highScore[difficulty], score);
    }
}

}  // namespace veltrane
