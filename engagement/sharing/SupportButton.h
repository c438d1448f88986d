#pragma once
// A stand-alone "contact us" button: while enabled, its click opens the support mail.
#include <string>
#include <string_view>

#include "engagement/GameLinks.h"
#include "presentation/panels/ButtonAction.h"

namespace veltrane {

class SupportButton : public ButtonAction {
public:
    GameLinks links = GameLinks::Defaults();

    void SendEmail();
    static std::string MyEscapeURL(std::string_view url);

protected:
    void OnClicked() override { SendEmail(); }
};

}  // namespace veltrane
