#include "presentation/login/LoginPanel.h"

#include "core/flow/Parameters.h"
#include "presentation/gameover/GameOverManager.h"
#include "profile/LoginManager.h"
#include "profile/PlayerName.h"
#include "profile/StartupManager.h"
#include "profile/leaderboard/OnlineBest.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {

void LoginPanel::Start() {
    if (auto* message = failedMessage.Get()) message->SetActive(false);
    LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    SetLoginState(login ? login->loginStatus : LoginStatus::Default);
    if (login && login->loginEvent)
        loginSubscription = login->loginEvent->Subscribe([this](LoginStatus s) { SetLoginState(s); });
    // A name takes no more combining marks on one letter than the service's rules let through.
    if (rt::TextInput* entry = userNameEntry.Get())
        nameTyped = entry->onValueChanged.Subscribe([field = userNameEntry](const std::string& text) {
            std::string limited = LimitCombiningMarks(text);
            if (rt::TextInput* f = field.Get(); f && limited != text) f->text = std::move(limited);
        });
    // Without the service and without a kept account there is no one to sign in.
    if (StartupManager::Offline(GetWorld()) && !IsSignedIn(myLoginStatus)) PlayOffline();
}

void LoginPanel::OnDisable() {
    loginSubscription.Reset();
    nameTyped.Reset();
}

void LoginPanel::SetLoginState(LoginStatus status) {
    myLoginStatus = status;
    if (IsSignedIn(status)) GoOn();
}

void LoginPanel::GoOn() {
    if (goingOn) return;
    goingOn = true;
    if (auto* entry = entryGroup.Get()) entry->SetActive(false);
    // Bests made while offline (or before an account was made anew) reach the boards now.
    if (IsSignedIn(myLoginStatus))
        OnlineBest::SendOfflineBests(
            GetWorld(), [](Difficulty d) { return Parameters::LeaderboardName(d); },
            [] { return GameOverManager::ScoreTimeText(); });
    if (startConsent) startConsent();
    WhenConsentProcessed();
}

void LoginPanel::WhenConsentProcessed() {
    // The consent panel may stay open for a long while: its answer wakes the screen, which
    // asks for no frames meanwhile.
    if (watchConsent && consentProcessed && !consentProcessed()) {
        consentWatch = watchConsent([this] {
            consentWatch = {};
            GetWorld().LoadScreen(nextScene);
        });
        return;
    }
    StartCoroutine(CheckGDPRProcessed());
}

// Without a consentProcessed function the loop ends at once and the next screen loads without
// waiting.
rt::Task LoginPanel::CheckGDPRProcessed() {
    while (consentProcessed && !consentProcessed()) co_await rt::WaitNextFrame();
    GetWorld().LoadScreen(nextScene);
}

void LoginPanel::SignInAnonymously() {
    rt::TextInput* entry = userNameEntry.Get();
    if (!entry || Utf16Length(entry->text) < 3) return;
    if (rt::Button* button = signInButton.Get()) button->SetEnabled(false);  // no second press meanwhile
    if (auto* message = failedMessage.Get()) message->SetActive(false);
    rt::Log::Info("LoginPanel SignInAnonymously");
    waitingForSignIn = true;
    if (LoginManager* login = LoginManager::Instance(GetWorld()).Get()) login->SignInAnonymously(entry->text);
}

void LoginPanel::Update() {
    if (!waitingForSignIn) return;
    LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    if (login && login->signInError.empty()) return;
    // The sign-in failed: say so and let the player try again.
    waitingForSignIn = false;
    if (rt::Button* button = signInButton.Get()) button->SetEnabled(true);
    if (auto* message = failedMessage.Get()) message->SetActive(true);
}

void LoginPanel::PlayOffline() {
    rt::Log::Info("LoginPanel: playing without an account");
    if (LoginManager* login = LoginManager::Instance(GetWorld()).Get()) login->GetLocalUser();
    GoOn();
}

}  // namespace veltrane
