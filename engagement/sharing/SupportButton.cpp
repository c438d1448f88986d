#include "engagement/sharing/SupportButton.h"

#include "engagement/sharing/ShareAddresses.h"
#include "engagement/sharing/UrlEscaping.h"
#include "runtime/GameObject.h"
#include "runtime/Platform.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane {

void SupportButton::OnEnable() {
    auto* button = Object()->GetComponent<rt::Button>();
    if (!button) return;
    rt::Ref<SupportButton> self(this);
    clicked = button->onClick.Subscribe([self] {
        if (auto* me = self.Get()) me->SendEmail();
    });
}

void SupportButton::SendEmail() { GetWorld().Platform().OpenUrl(SupportMailUrl(links)); }

std::string SupportButton::MyEscapeURL(std::string_view url) { return MailEscape(url); }

}  // namespace veltrane
