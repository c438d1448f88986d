#include "profile/LoginManager.h"

#include <algorithm>
#include <map>
#include <string>

#include "profile/cloud/CloudServices.h"
#include "runtime/Check.h"
#include "runtime/DataFolder.h"
#include "runtime/DeviceInfo.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"

namespace veltrane {

void LoginManager::Awake() {
    if (!rt::RegisterSingleInstance(this)) return;
    Object()->MarkSurvive();
    loginEvent = std::make_unique<LoginEvent>();
}

void LoginManager::Start() {
    auth = cloud::CloudServices::Instance(GetWorld());
    cloud::CloudServices* services = auth.Get();
    if (!services) {
        rt::Log::Info("LoginManager: no cloud services; playing without an account");
        return;
    }
    if (auto kept = services->Backend().CurrentAccount()) {
        user = *kept;
        GetLocalUser();
        LoginStatusChanged(LoginStatus::SignedIn);
    }
}

void LoginManager::Update() {
    // One successful sign-in raises both flags. This one is handled first, so the record is loaded
    // and listeners are told before the chosen name is saved; each flag is cleared before its work
    // so that it runs once.
    if (userSignedIn) {
        rt::Log::Info("test userSignedIn in loginManager");
        userSignedIn = false;
        UserSignedIn();
    }
    if (signInAnonymouslySuccessful) {
        signInAnonymouslySuccessful = false;
        SaveUserName(displayName);
    }
}

void LoginManager::ShowLoading(bool show) {
    if (const LoadingOverlay& overlay = LoadingOverlayOf(GetWorld())) overlay(show, this);
}

void LoginManager::SignInAnonymously(const std::string& name) {
    ShowLoading(true);
    displayName = name;
    signInError.clear();
    cloud::CloudServices* services = auth ? auth.Get() : cloud::CloudServices::Instance(GetWorld()).Get();
    if (!services) {
        signInError = "no cloud services";
        rt::Log::Error("LoginManager SignInAnonymously: " + signInError);
        ShowLoading(false);
        return;
    }
    rt::Ref<LoginManager> self(this);
    services->Backend().SignInAnonymously([self](const cloud::CloudResult<cloud::Account>& r) {
        LoginManager* me = self.Get();
        if (!me) return;
        if (!r.Completed()) {
            me->signInError = r.error.empty() ? cloud::RequestStatusName(r.status) : r.error;
            rt::Log::Error(std::string("LoginManager SignInAnonymously ") + cloud::RequestStatusName(r.status) +
                           (r.error.empty() ? "" : ": " + r.error));
            // The player gets the sign-in button back with a message; nothing stays covered.
            me->ShowLoading(false);
            return;
        }
        me->user = r.value;
        rt::Log::Info("LoginManager SignInAnonymously signedIn ");
        me->userSignedIn = true;
        me->signInAnonymouslySuccessful = true;
    });
}

void LoginManager::UserSignedIn() {
    GetLocalUser();
    ShowLoading(false);
    LoginStatusChanged(LoginStatus::SignedIn);
}

void LoginManager::SaveUserName(const std::string& name) {
    GetLocalUser();
    localUser->displayName = name;
    if (user) localUser->userID = user->userId;
    SaveLocalUser();
    cloud::CloudServices* services = auth ? auth.Get() : cloud::CloudServices::Instance(GetWorld()).Get();
    if (!services || !user) return;
    cloud::CloudBackend& backend = services->Backend();
    backend.SetProfileDisplayName(*user, name, [](const cloud::CloudResult<cloud::Nothing>& r) {
        if (r.status == cloud::RequestStatus::Cancelled)
            rt::Log::Error("User profile update was cancelled.");
        else if (!r.Completed())
            rt::Log::Error("User profile update failed: " + r.error);
        else
            rt::Log::Info("User profile updated successfully.");
    });
    // The account keeps its own copy of the name once the profile update is through.
    user->displayName = name;
    backend.SetValue(backend.Child("users").Child(user->userId).Child("displayName"), name,
                     [name](const cloud::CloudResult<cloud::Nothing>& r) {
                         if (!r.Completed()) rt::Log::Error("displayName write failed: " + r.error);
                         rt::Log::Info("displayName is set to: " + name + " at users");
                     });
}

std::string LoginManager::LoggedInEventName(const std::string& platform, const std::string& appVersion) {
    std::string suffix = appVersion;
    std::replace(suffix.begin(), suffix.end(), '.', '_');
    return "loggedIn_" + platform + "_" + suffix;
}

void LoginManager::LoginStatusChanged(LoginStatus newStatus) {
    rt::Log::Info("LoginStatusChanged");
    loginStatus = newStatus;
    if (loginEvent) loginEvent->Invoke(newStatus);
    if (!IsSignedIn(newStatus)) return;
    const std::string event = LoggedInEventName(GetWorld().Device().platformName, GetWorld().Device().appVersion);
    rt::Log::Info(event);
    if (cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get())
        services->Backend().LogEvent(event);
}

void LoginManager::GetLocalUser() {
    // Begins with a blank record, so localUser holds a value on every path below. Anything held
    // only in memory is dropped here; RereadKeepingBests exists to carry the bests across.
    localUser = User{};
    rt::DataFolder& data = GetWorld().Data();
    std::string failure;
    // Set when a file exists but cannot be read or parsed. A missing file leaves it false, so
    // there is nothing to set aside and the outcome is logged as information, not as an error.
    bool keepAside = false;
    auto read = data.ReadChecked(localUserFileName, User::kMaxFileBytes);
    if (read) {
        // The record's contents stay out of the log: it would grow by every start.
        rt::Log::Info("dataAsJson (" + std::to_string(read.bytes.size()) + " bytes)");
        auto parsed = User::FromJson(read.bytes);
        if (parsed.user) {
            localUser = std::move(*parsed.user);
            // The rewrite below drops what could not be read: keep the file as it was first.
            if (!parsed.lost.empty()) data.KeepCopy(localUserFileName, parsed.lost);
        } else {
            failure = parsed.error;
            keepAside = true;
        }
    } else if (read.status != rt::safefile::ReadStatus::Missing) {
        failure = "the local user file cannot be read: " + read.error;
        keepAside = true;
    } else {
        failure = "there is no local user file";
    }
    if (keepAside) {
        // Keep what was there for inspection instead of overwriting it below.
        if (auto kept = data.SetAside(localUserFileName, failure)) failure += " (kept as " + *kept + ")";
    }
    if (!failure.empty()) {
        // Only the name and id can be restored from the account; the other fields keep their
        // defaults. With no account the record stays blank.
        if (user) {
            localUser->displayName = user->displayName;
            localUser->userID = user->userId;
        }
        // A first start has no record yet: that is no fault. A damaged one is.
        const std::string line = "GetLocalUser: " + failure + "; rebuilt the record from the account";
        if (keepAside)
            rt::Log::Error(line);
        else
            rt::Log::Info(line);
    }
    // Runs on every path, after any unreadable file has been set aside, because this write
    // replaces the file.
    SaveLocalUser();
}

void LoginManager::SaveLocalUser() {
    RT_CHECK(localUser, "there is no local user record yet");
    const std::string json = localUser->ToJson();
    // Saved after the drop that beat the best, too: written behind, so the frame never waits on it.
    GetWorld().Data().WriteSoon(localUserFileName, json,
                                std::string("SaveLocalUser: cannot write ") + localUserFileName);
    rt::Log::Info("saved local user is (" + std::to_string(json.size()) + " bytes)");
}

void LoginManager::RereadKeepingBests() {
    // Copied because GetLocalUser replaces the whole record. Only bests are carried over; the
    // other fields come from the file.
    const std::map<Difficulty, int32_t> held = localUser ? localUser->highScore : std::map<Difficulty, int32_t>{};
    GetLocalUser();
    bool raised = false;
    for (const auto& [difficulty, best] : held) {
        // A difficulty absent from the file is added with 0 and then compared. With 900 held and
        // 700 in the file, 900 is kept and the record saved; with 700 held and 900 in the file,
        // nothing changes.
        int32_t& stored = localUser->highScore[difficulty];
        if (stored < best) {
            stored = best;
            raised = true;
        }
    }
    if (raised) SaveLocalUser();
}

void LoginManager::UpdateHighScore(Difficulty difficulty, int bestScore) {
    RereadKeepingBests();
    int32_t& stored = localUser->highScore[difficulty];
    // After the reread, stored is already the greater of file and memory. If that is 900, a
    // bestScore of 800 leaves it at 900 and 950 raises it.
    stored = std::max<int32_t>(stored, bestScore);
    SaveLocalUser();
}

void LoginManager::UpdateAchievements(Difficulty difficulty, int achieved) {
    RereadKeepingBests();
    auto& list = localUser->achievements[difficulty];
    // An achievement already listed is not added twice, though the record is still saved.
    if (std::find(list.begin(), list.end(), achieved) == list.end()) list.push_back(achieved);
    SaveLocalUser();
}

void LoginManager::DeleteOnlineAccount(std::function<void(bool deleted)> done) {
    cloud::CloudServices* services = auth ? auth.Get() : cloud::CloudServices::Instance(GetWorld()).Get();
    if (!services || !user) {
        rt::Log::Error("DeleteOnlineAccount: no account is signed in");
        if (done) done(false);
        return;
    }
    ShowLoading(true);
    rt::Ref<LoginManager> self(this);
    services->Backend().DeleteAccount([self, done](const cloud::CloudResult<cloud::Nothing>& r) {
        LoginManager* me = self.Get();
        if (me) me->ShowLoading(false);
        if (!r.Completed()) {
            rt::Log::Error("DeleteOnlineAccount: " + (r.error.empty() ? cloud::RequestStatusName(r.status) : r.error));
        } else if (me) {
            rt::Log::Info("DeleteOnlineAccount: the online account is deleted");
            me->user.reset();
            me->GetLocalUser();
            me->localUser->userID.reset();
            me->localUser->displayName.reset();
            me->SaveLocalUser();
            me->LoginStatusChanged(LoginStatus::Default);
        }
        if (done) done(r.Completed());
    });
}

void LoginManager::SignInLocally(std::function<void(bool signedIn)> done) {
    cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get();
    if (!services) {
        rt::Log::Error("SignInLocally: no cloud services");
        if (done) done(false);
        return;
    }
    cloud::CloudBackend& backend = services->Backend();
    if (auto account = backend.CurrentAccount()) {
        user = *account;
        GetLocalUser();
        if (done) done(true);
        return;
    }
    rt::Ref<LoginManager> self(this);
    backend.SignInAnonymously([self, done](const cloud::CloudResult<cloud::Account>& r) {
        LoginManager* me = self.Get();
        if (!r.Completed()) {
            rt::Log::Error(std::string("SignInLocally: anonymous sign-in ") + cloud::RequestStatusName(r.status) +
                           (r.error.empty() ? "" : ": " + r.error));
        } else if (me) {
            me->user = r.value;
            rt::Log::Info("LoginManager SignInAnonymously signedIn ");
            me->GetLocalUser();
        }
        if (done) done(r.Completed() && me);
    });
}

}  // namespace veltrane
