#include "core/flow/GameHolder.h"

#include "runtime/SingleInstance.h"

namespace veltrane {

rt::Ref<GameHolder> GameHolder::instance;

void GameHolder::Awake() {
    if (rt::RegisterSingleInstance(instance, this)) Object()->MarkSurvive();
}

Difficulty GameHolder::CurrentDifficulty() {
    GameHolder* holder = instance.Get();
    if (!holder) return Difficulty::Easy;
    // The daily is always played on its own board, whatever difficulty was held before.
    return holder->daily ? kDailyDifficulty : holder->difficulty;
}

GameMode GameHolder::CurrentMode() {
    GameHolder* holder = instance.Get();
    if (!holder) return OrdinaryMode(Difficulty::Easy);
    if (holder->daily) return DailyMode(*holder->daily);
    return OrdinaryMode(holder->difficulty);
}

}  // namespace veltrane
