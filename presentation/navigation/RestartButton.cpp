/*
 * Restarts through the object tagged GameController, or opens the confirm panel first. The click
 * is dropped on disable and bound again by the base class on enable.
 */
#include "presentation/navigation/RestartButton.h"

#include "core/flow/GameController.h"
#include "runtime/Check.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {

void RestartButton::RestartGame() {
    rt::GameObject* holder = GetWorld().FindWithTag("GameController");
    GameController* controller = holder ? holder->GetComponent<GameController>() : nullptr;
    RT_CHECK(controller, "no GameController on this screen");
    controller->RestartGame();
}

void RestartButton::OnClicked() {
    rt::GameObject* canvas = GetWorld().FindWithTag("Canvas");
    // Without a panel, or a canvas to hold it, the click restarts at once.
    if (confirmRestart && confirmPanel && canvas)
        GetWorld().Instantiate(confirmPanel, canvas);
    else
        RestartGame();
}

void RestartButton::OnDisable() {
    if (!Unbind()) rt::Log::Info("button is gone");
}

}  // namespace veltrane
