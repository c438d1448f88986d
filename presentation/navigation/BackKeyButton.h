#pragma once
// Marks the button that the back key (Escape) presses: a panel's close button, a screen's
// home button. The back key presses the topmost marked button that can be clicked; with
// none, it returns to the main menu, and from the main menu it quits.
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
