#pragma once
// A message box about the rewarded video that controls can show and hide, and the reset of
// the reward animation's flag.
#include <string>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class VideoAdPanel : public rt::Component {
public:
    /// Nothing in the game sets it; ResetRewardStatus acts only when it is set.
    bool isUsed = false;

    rt::Ref<rt::GameObject> messagePanel;
    rt::Ref<rt::Text> messageText;

    void ShowMessage(const std::string& messageKey);
    void HideMessage();
    void ShowVideo() {}
    void ResetRewardStatus();
};

/// Adds a hidden message box with a VideoAdPanel to parent and returns the panel.
VideoAdPanel* AddVideoAdPanel(rt::GameObject* parent);

}  // namespace veltrane
