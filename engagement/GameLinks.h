#pragma once
// The game's outward addresses in one place: its store page, the invitation link, the support
// mail, the privacy policy and the web share pages. The components copy them when they are
// made; an operator changes them here (or on the components) without touching the code that
// uses them.
#include <string>

namespace veltrane {

struct GameLinks {
    /// The game's page in the store; on the desktop it opens in the browser.
    std::string storePage = "https://veltrane.app/store";
    /// A short web link that leads to the store page; written into the shared texts.
    std::string invitationLink = "https://veltrane.app/get";
    std::string supportEmail = "support@veltrane.app";
    std::string privacyPolicy = "https://veltrane.app/privacy";
    std::string facebookUrl = "https://www.facebook.com/dialog/feed";
    std::string facebookAppId = "1093728740001";
    std::string facebookRedirect = "https://www.facebook.com/";
    std::string twitterAddress = "https://twitter.com/intent/tweet";
    std::string tweetLanguage = "en";

    /// The addresses new components take.
    static const GameLinks& Defaults() {
        static const GameLinks links;
        return links;
    }
};

}  // namespace veltrane
