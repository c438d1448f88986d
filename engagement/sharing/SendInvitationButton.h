#pragma once
// A stand-alone "invite friends" button: its click shares the game's invitation link.
#include <string>

#include "engagement/GameLinks.h"
#include "runtime/Component.h"
#include "runtime/EventChannel.h"

namespace veltrane {

class SendInvitationButton : public rt::Component {
public:
    std::string universalLink = GameLinks::Defaults().invitationLink;

    void SendInvite();

protected:
    void Start() override;

private:
    rt::Subscription clicked;
};

}  // namespace veltrane
