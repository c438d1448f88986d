#pragma once
// Marks the button that the back key (Escape) presses: a panel's close button, a screen's
// home button. The back key answers the topmost of these marked buttons and of the open
// panels' close actions (rt::BackKeyTarget); with none open, it returns to the main menu, and
// from the main menu it quits.
#include <string>

#include "runtime/Component.h"

namespace rt {
class World;
}

namespace veltrane {

class BackKeyButton : public rt::Component {
public:
    static constexpr const char* menuScreen = "MainMenu";

    /// What the back key does now.
    static void HandleBack(rt::World& world);
};

}  // namespace veltrane
