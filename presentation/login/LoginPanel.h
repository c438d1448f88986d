#pragma once
// The sign-in screen: a new player types a display name and signs in anonymously; a signed-in
// player (a kept account, or right after the sign-in) goes on to the consent step and then
// to the main menu. A failed sign-in shows a message and gives the button back.
#include <functional>
#include <string>

#include "profile/LoginStatus.h"
#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/TextInput.h"

namespace veltrane {

class LoginPanel : public rt::Component {
public:
    rt::Ref<rt::TextInput> userNameEntry;
    rt::Ref<rt::Button> signInButton;
    LoginStatus myLoginStatus = LoginStatus::Default;
    /// The name entry (hidden once signed in, so a kept account never sees it).
    rt::Ref<rt::GameObject> entryGroup;
    /// Shown after a failed sign-in, beside the sign-in button that tries again; optional.
    rt::Ref<rt::GameObject> failedMessage;
    /// The consent step: started once signed in; the menu opens when it is processed.
    /// Installed by the screen; none: no consent step.
    std::function<void()> startConsent;
    std::function<bool()> consentProcessed;
    /// Calls its argument once the consent step is processed, for as long as the returned
    /// subscription lives; none: consentProcessed is asked every frame instead.
    std::function<rt::Subscription(std::function<void()>)> watchConsent;
    std::string nextScene = "MainMenu";

    /// Bound to the sign-in button: signs in with the typed name when it has 3 characters.
    void SignInAnonymously();
    /// The listener on LoginManager's loginEvent.
    void SetLoginState(LoginStatus status);
    /// Goes on to the consent step and the menu without an account (after a failed sign-in
    /// or when the service is not ready).
    void PlayOffline();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void GoOn();
    void WhenConsentProcessed();
    rt::Task CheckGDPRProcessed();
    rt::Subscription loginSubscription;
    rt::Subscription consentWatch;
    rt::Subscription nameTyped;
    bool goingOn = false;
    bool waitingForSignIn = false;
};

}  // namespace veltrane
