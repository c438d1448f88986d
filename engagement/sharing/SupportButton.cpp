#include "engagement/sharing/SupportButton.h"

#include "engagement/sharing/ShareAddresses.h"
#include "engagement/sharing/UrlEscaping.h"
#include "runtime/Platform.h"
#include "runtime/World.h"

namespace veltrane {

void SupportButton::SendEmail() { GetWorld().Platform().OpenUrl(SupportMailUrl(GetWorld(), links)); }

std::string SupportButton::MyEscapeURL(std::string_view url) { return MailEscape(url); }

}  // namespace veltrane
