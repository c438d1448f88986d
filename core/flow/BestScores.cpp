#include "core/flow/BestScores.h"

#include <algorithm>
#include <string>

#include "core/flow/Parameters.h"
#include "profile/LoginManager.h"
#include "profile/User.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"

namespace veltrane {

User* BestScores::LocalUser() {
    if (LoginManager* login = LoginManager::instance.Get()) {
        if (!login->localUser) login->GetLocalUser();
        if (login->localUser) return &*login->localUser;
    }
    if (!fallbackUser) {
        rt::Log::Error("GameController: no local user record; best scores are kept for this screen only");
        fallbackUser = std::make_shared<User>();
    }
    return fallbackUser.get();
}

int32_t BestScores::Best(Difficulty difficulty) {
    User* user = LocalUser();
    auto it = user->highScore.find(difficulty);
    return it == user->highScore.end() ? 0 : it->second;
}

int32_t BestScores::BestOrNew(Difficulty difficulty) {
    User* user = LocalUser();
    auto it = user->highScore.find(difficulty);
    if (it == user->highScore.end()) it = user->highScore.emplace(difficulty, 0).first;
    return it->second;
}

bool BestScores::Raise(Difficulty difficulty, int32_t score) {
    if (Best(difficulty) >= score) return false;
    LocalUser()->highScore[difficulty] = score;
    return true;
}

void BestScores::MergeSaved(Difficulty difficulty, int32_t savedBest) {
    User* user = LocalUser();
    auto it = user->highScore.find(difficulty);
    if (it == user->highScore.end()) {
        user->highScore[difficulty] = savedBest;
    } else if (it->second < savedBest) {
        it->second = savedBest;
        // Only the saved game knew this best (the app stopped before the game ended); put it in
        // the record's file too, or the next re-read of the record would drop it for good.
        if (LoginManager* login = LoginManager::instance.Get()) login->UpdateHighScore(difficulty, savedBest);
    }
}

void BestScores::RecordGameOverBest(rt::World& world, Difficulty difficulty, int32_t score) {
    world.Prefs().SetString(Parameters::DeviceBestScore(difficulty), std::to_string(score));
    world.Prefs().Flush();
    if (LoginManager* login = LoginManager::instance.Get()) {
        login->UpdateHighScore(difficulty, score);
    } else if (User* user = LocalUser()) {
        user->highScore[difficulty] = std::max(user->highScore[difficulty], score);
    }
}

}  // namespace veltrane
