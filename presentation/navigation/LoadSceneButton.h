#pragma once
// A button that opens another screen.
#include <string>

#include "presentation/panels/ButtonAction.h"
#include "runtime/World.h"

namespace veltrane {

class LoadSceneButton : public ButtonAction {
public:
    std::string sceneName;

    void LoadScene() { GetWorld().LoadScreen(sceneName); }

protected:
    void OnClicked() override { LoadScene(); }
};

}  // namespace veltrane
