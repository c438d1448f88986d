#include "core/flow/GameHolder.h"

#include "runtime/SingleInstance.h"

namespace veltrane {

void GameHolder::Awake() {
    if (rt::RegisterSingleInstance(this)) Object()->MarkSurvive();
}

Difficulty GameHolder::CurrentDifficulty(rt::World& world) {
    GameHolder* holder = Instance(world).Get();
    if (!holder) return Difficulty::Easy;
    // The daily is always played on its own board, whatever difficulty was held before.
    return holder->daily ? kDailyDifficulty : holder->difficulty;
}

GameMode GameHolder::CurrentMode(rt::World& world) {
    GameHolder* holder = Instance(world).Get();
    if (!holder) return OrdinaryMode(Difficulty::Easy);
    if (holder->daily) return DailyMode(*holder->daily);
    return OrdinaryMode(holder->difficulty);
}

}  // namespace veltrane
