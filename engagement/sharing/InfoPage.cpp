#include "engagement/sharing/InfoPage.h"

#include "engagement/sharing/ShareAddresses.h"
#include "engagement/sharing/UrlEscaping.h"
#include "presentation/panels/PanelDisplayControl.h"
#include "profile/cloud/Analytics.h"
#include "runtime/GameObject.h"
#include "runtime/Platform.h"
#include "runtime/World.h"

namespace veltrane {

void InfoPage::ShareOnFB() {
    cloud::SendAnalyticsEvent(GetWorld(), "ShareOnFB");
    ShareToFacebook(links.invitationLink, "I'm playing Veltrane", "A very addictive game",
                    "Veltrane is a new addictive puzzle game. \n A beautiful and addictive game to play. \n Have fun!",
                    "", links.facebookRedirect);
}

void InfoPage::ShareToFacebook(const std::string& linkParameter, const std::string& nameParameter,
                               const std::string& captionParameter, const std::string& descriptionParameter,
                               const std::string& pictureParameter, const std::string& redirectParameter) {
    // Each value is escaped alone before it is joined, so an & or = inside a text cannot start a
    // new parameter; "Have fun!" becomes "Have+fun%21".
    Open(links.facebookUrl + "?app_id=" + links.facebookAppId + "&link=" + PlainEscape(linkParameter) +
         "&name=" + PlainEscape(nameParameter) + "&caption=" + PlainEscape(captionParameter) +
         "&description=" + PlainEscape(descriptionParameter) + "&picture=" + PlainEscape(pictureParameter) +
         "&redirect_uri=" + PlainEscape(redirectParameter));
}

void InfoPage::ShareOnTwitter() {
    // ShareToTwitter sends the event, so sending one here too would count the click twice.
    ShareToTwitter("I'm playing Veltrane. A very addictive game. " + links.invitationLink);
}

void InfoPage::ShareToTwitter(const std::string& textToDisplay) {
    cloud::SendAnalyticsEvent(GetWorld(), "ShareToTwitter");
    Open(links.twitterAddress + "?text=" + PlainEscape(textToDisplay) + "&lang=" + PlainEscape(links.tweetLanguage));
}

void InfoPage::ShareViaEmail() {
    cloud::SendAnalyticsEvent(GetWorld(), "ShareViaEmail");
    Open(MailUrl("", "Playing Veltrane",
                 "Hi, \n I'm playing Veltrane. \n It's a fun game and you should play as well. \n "
                 "You can download it here " +
                     links.invitationLink));
}

void InfoPage::SendEmail() { Open(SupportMailUrl(GetWorld(), links)); }

std::string InfoPage::MyEscapeURL(std::string_view url) { return MailEscape(url); }

void InfoPage::ShowPrivacyPolicy() { Open(links.privacyPolicy); }

void InfoPage::HidePanel() {
    if (auto* slide = Object()->GetComponent<PanelDisplayControl>()) {
        slide->Hide();
    } else {
        // Only deactivated, not destroyed, so the same object can be activated again.
        Object()->SetActive(false);
    }
}

void InfoPage::Open(const std::string& url) { GetWorld().Platform().OpenUrl(url); }

}  // namespace veltrane
