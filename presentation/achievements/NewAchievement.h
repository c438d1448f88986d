#pragma once
// The achievements shown as paths, one PathScript per achievement 3 to 9 as the children of
// pathPanel; the just-earned one lights step by step.
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class NewAchievement : public rt::Component {
public:
    rt::Ref<rt::Text> playerName;
    rt::Ref<rt::GameObject> pathPanel;

    /// Shows the record of the difficulty held for the game, `achieved` lighting anew.
    void ShowAchievement(int achieved);
    void DismissPanel() { Object()->SetActive(false); }
};

}  // namespace veltrane
