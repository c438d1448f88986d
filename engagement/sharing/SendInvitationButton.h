#pragma once
// A stand-alone "invite friends" button: its click shares the game's invitation link.
#include <string>

#include "engagement/GameLinks.h"
#include "presentation/panels/ButtonAction.h"

namespace veltrane {

class SendInvitationButton : public ButtonAction {
public:
    std::string universalLink = GameLinks::Defaults().invitationLink;

    void SendInvite();

protected:
    void OnClicked() override { SendInvite(); }
};

}  // namespace veltrane
