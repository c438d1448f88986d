#include "presentation/navigation/RestartButton.h"

#include "core/flow/GameController.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {

void RestartButton::RestartGame() {
    rt::GameObject* holder = GetWorld().FindWithTag("GameController");
    GameController* controller = holder ? holder->GetComponent<GameController>() : nullptr;
    if (!controller) {
        rt::Log::Error("RestartButton: no GameController on this screen");
        return;
    }
    controller->RestartGame();
}

void RestartButton::OnDisable() {
    if (!Unbind()) rt::Log::Info("button is gone");
}

}  // namespace veltrane
