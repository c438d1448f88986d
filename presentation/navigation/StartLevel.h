#pragma once
// A start button: holds the chosen difficulty and opens the game screen.
#include <string>

#include "core/types/Difficulty.h"
#include "presentation/panels/ButtonAction.h"

namespace veltrane {

class StartLevel : public ButtonAction {
public:
    std::string sceneName;
    Difficulty difficulty = Difficulty::Easy;

    void StartGame();

protected:
    void OnClicked() override { StartGame(); }
};

}  // namespace veltrane
