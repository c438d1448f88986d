#pragma once
// The restart button: discards the game in progress through the screen's game controller.
// With a confirm panel set it asks first: the panel opens on the canvas, and its own restart
// button (one without a confirm panel) discards the game.
#include "presentation/panels/ButtonAction.h"
#include "runtime/Template.h"

namespace veltrane {

class RestartButton : public ButtonAction {
public:
    /// Feel: ask before a game in progress is wiped; off, one tap restarts.
    bool confirmRestart = true;
    rt::TemplatePtr confirmPanel;

    void RestartGame();

protected:
    void OnClicked() override;
    void OnDisable() override;
};

}  // namespace veltrane
