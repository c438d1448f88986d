#include "presentation/navigation/StartLevel.h"

#include "core/flow/GameHolder.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {

void StartLevel::StartGame() {
    if (GameHolder* holder = GameHolder::instance.Get())
        holder->difficulty = difficulty;
    else
        rt::Log::Error("StartLevel: no GameHolder to hold the difficulty");
    GetWorld().LoadScreen(sceneName);
}

}  // namespace veltrane
