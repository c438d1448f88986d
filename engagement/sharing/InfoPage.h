#pragma once
// The information panel's actions: posts on Facebook and Twitter through their web share
// pages, a recommendation by mail, the support mail, the privacy policy, and closing.
#include <string>
#include <string_view>

#include "engagement/GameLinks.h"
#include "runtime/Component.h"

namespace veltrane {

class InfoPage : public rt::Component {
public:
    GameLinks links = GameLinks::Defaults();

    void ShareOnFB();
    void ShareToFacebook(const std::string& linkParameter, const std::string& nameParameter,
                         const std::string& captionParameter, const std::string& descriptionParameter,
                         const std::string& pictureParameter, const std::string& redirectParameter);
    void ShareOnTwitter();
    void ShareToTwitter(const std::string& textToDisplay);
    void ShareViaEmail();
    void SendEmail();
    static std::string MyEscapeURL(std::string_view url);
    void ShowPrivacyPolicy();
    /// Slides the panel out (and removes it) when it slides, else hides it.
    void HidePanel();

private:
    void Open(const std::string& url);
};

}  // namespace veltrane
