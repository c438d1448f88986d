#pragma once
// A stand-alone "contact us" button: its click opens the support mail.
#include <string>
#include <string_view>

#include "engagement/GameLinks.h"
#include "runtime/Component.h"
#include "runtime/EventChannel.h"

namespace veltrane {

class SupportButton : public rt::Component {
public:
    GameLinks links = GameLinks::Defaults();

    void SendEmail();
    static std::string MyEscapeURL(std::string_view url);

protected:
    void OnEnable() override;
    void OnDisable() override { clicked.Reset(); }

private:
    rt::Subscription clicked;
};

}  // namespace veltrane
