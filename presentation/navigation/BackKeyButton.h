#pragma once
// Marks the button that the back key (Escape) presses: a panel's close button, a screen's
// home button. The back key answers the topmost of these marked buttons and of the open
// panels' close actions (rt::BackKeyTarget); with none open, it returns to the main menu. On
// the main menu it asks before the game closes; it never quits at once.
#include <string>

#include "runtime/Component.h"
#include "runtime/Template.h"

namespace rt {
class World;
}

namespace veltrane {

class BackKeyButton : public rt::Component {
public:
    static constexpr const char* menuScreen = "MainMenu";

    /// What the back key does now. On the main menu it opens quitConfirm (when given) under
    /// the "Canvas"; without one it does nothing there.
    static void HandleBack(rt::World& world, const rt::TemplatePtr& quitConfirm = nullptr);
};

}  // namespace veltrane
