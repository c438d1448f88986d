#include "profile/LoginManager.h"

#include <algorithm>
#include <string>

#include "profile/cloud/CloudServices.h"
#include "runtime/DataFolder.h"
#include "runtime/GameObject.h"
#include "runtime/Check.h"
#include "runtime/Log.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"

namespace veltrane {

rt::Ref<LoginManager> LoginManager::instance;

void LoginManager::Awake() {
    if (!rt::RegisterSingleInstance(instance, this)) return;
    Object()->MarkSurvive();
}

void LoginManager::GetLocalUser() {
    localUser = User{};
    rt::DataFolder& data = GetWorld().Data();
    std::string failure;
    bool keepAside = false;
    if (auto text = data.Read(localUserFileName)) {
        rt::Log::Info("dataAsJson " + *text);
        auto parsed = User::FromJson(*text);
        if (parsed.user) {
            localUser = std::move(*parsed.user);
        } else {
            failure = parsed.error;
            keepAside = true;
        }
    } else if (data.Exists(localUserFileName)) {
        failure = "the local user file cannot be read";
        keepAside = true;
    } else {
        failure = "there is no local user file";
    }
    if (keepAside) {
        // Keep what was there for inspection instead of overwriting it below.
        const std::string damaged = std::string(localUserFileName) + ".damaged";
        data.Remove(damaged);
        if (data.Rename(localUserFileName, damaged)) failure += " (kept as " + damaged + ")";
    }
    if (!failure.empty()) {
        if (user) {
            localUser->displayName = user->displayName;
            localUser->userID = user->userId;
        }
        rt::Log::Error("GetLocalUser: " + failure + "; rebuilt the record from the account");
    }
    SaveLocalUser();
}

void LoginManager::SaveLocalUser() {
    RT_CHECK(localUser, "there is no local user record yet");
    const std::string json = localUser->ToJson();
    if (!GetWorld().Data().Write(localUserFileName, json))
        rt::Log::Error(std::string("SaveLocalUser: cannot write ") + localUserFileName);
    rt::Log::Info("saved local user is " + json);
}

void LoginManager::UpdateHighScore(Difficulty difficulty, int bestScore) {
    GetLocalUser();
    int32_t& stored = localUser->highScore[difficulty];
    stored = std::max<int32_t>(stored, bestScore);
    SaveLocalUser();
}

void LoginManager::UpdateAchievements(Difficulty difficulty, int achieved) {
    GetLocalUser();
    auto& list = localUser->achievements[difficulty];
    if (std::find(list.begin(), list.end(), achieved) == list.end()) list.push_back(achieved);
    SaveLocalUser();
}

void LoginManager::SignInLocally(std::function<void(bool signedIn)> done) {
    cloud::CloudServices* services = cloud::CloudServices::instance.Get();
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
