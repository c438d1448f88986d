#pragma once
// A start button: holds the chosen difficulty (or the daily deal, or practice on a board) and opens
// the game screen.
#include <string>

#include "core/types/Difficulty.h"
#include "presentation/panels/ButtonAction.h"

namespace veltrane {

class StartLevel : public ButtonAction {
public:
    std::string sceneName;
    Difficulty difficulty = Difficulty::Easy;
    /// Starts the daily deal instead: the day it plays is decided when pressed.
    bool daily = false;
    /// Starts a practice game on the board of `difficulty` instead.
    bool practice = false;

    void StartGame();

protected:
    void OnClicked() override { StartGame(); }
};

}  // namespace veltrane
