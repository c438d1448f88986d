#include "engagement/sharing/ShareAddresses.h"

#include "engagement/sharing/UrlEscaping.h"
#include "profile/LoginManager.h"
#include "profile/cloud/Analytics.h"

namespace veltrane {

std::string MailUrl(const std::string& recipient, const std::string& subject, const std::string& body) {
    // The recipient goes in unescaped, which keeps its @ readable, so it must already be a valid
    // address.
    return "mailto:" + recipient + "?subject=" + MailEscape(subject) + "&body=" + MailEscape(body);
}

std::string FeedbackSubject(rt::World& world) {
    const LoginManager* login = LoginManager::Instance(world).Get();
    const bool signedIn = login && login->user && !login->user->userId.empty();
    return "Veltrane - Feedback - " + (signedIn ? login->user->userId : std::string("anonymous"));
}

std::string SupportMailUrl(rt::World& world, const GameLinks& links) {
    const std::string subject = FeedbackSubject(world);
    cloud::SendAnalyticsEvent(world, "SendEmail");
    return MailUrl(links.supportEmail, subject, "");
}

}  // namespace veltrane
