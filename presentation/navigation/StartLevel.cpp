#include "presentation/navigation/StartLevel.h"

#include "core/flow/DailyCalendar.h"
#include "core/flow/GameHolder.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {

void StartLevel::StartGame() {
    if (GameHolder* holder = GameHolder::Instance(GetWorld()).Get()) {
        holder->difficulty = daily && !practice ? kDailyDifficulty : difficulty;
        holder->daily = daily && !practice ? std::optional(daily::DayToPlay(GetWorld())) : std::nullopt;
        holder->practice = practice;
    } else {
        rt::Log::Error("StartLevel: no GameHolder to hold the difficulty");
    }
    GetWorld().LoadScreen(sceneName);
}

}  // namespace veltrane
