#include "core/flow/GameHolder.h"

#include "runtime/SingleInstance.h"

namespace veltrane {

rt::Ref<GameHolder> GameHolder::instance;

void GameHolder::Awake() {
    if (rt::RegisterSingleInstance(instance, this)) Object()->MarkSurvive();
}

Difficulty GameHolder::CurrentDifficulty() {
    GameHolder* holder = instance.Get();
    return holder ? holder->difficulty : Difficulty::Easy;
}

}  // namespace veltrane
