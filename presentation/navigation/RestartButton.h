#pragma once
// The restart button: discards the game in progress through the screen's game controller.
#include "presentation/panels/ButtonAction.h"

namespace veltrane {

class RestartButton : public ButtonAction {
public:
    void RestartGame();

protected:
    void OnClicked() override { RestartGame(); }
    void OnDisable() override;
};

}  // namespace veltrane
