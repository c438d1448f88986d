#pragma once
// The main menu's greeting: shows the player's name as soon as it is known, and slides the
// play buttons in from below the screen, one after another.
#include <vector>

#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class WelcomePanel : public rt::Component {
public:
    /// Shows the name; when it carries a LocalizedText, the name is its first argument.
    rt::Ref<rt::Text> displayNameText;
    /// At least three buttons.
    std::vector<rt::Ref<rt::GameObject>> playButtons;
    /// Where each button comes to rest (local height) and how long it takes to get there.
    std::vector<float> restHeights{-150, -280, -410};
    std::vector<float> slideSeconds{0.5f, 0.6f, 0.7f};

protected:
    void OnEnable() override;

private:
    rt::Task ShowName();
};

}  // namespace veltrane
