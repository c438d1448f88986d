#pragma once
// The persistent sign-in manager: the signed-in account, the anonymous sign-in under a chosen
// display name, and the local user record, which it mirrors in its file after every change.
// Every change of the record starts from the file.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/types/Difficulty.h"
#include "profile/LoginStatus.h"
#include "profile/User.h"
#include "profile/cloud/Account.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"

namespace veltrane {

namespace cloud {
class CloudServices;
}

class LoginManager : public rt::Component {
    struct OverlaySlot {
        std::function<void(bool show, rt::Component* requester)> show;
    };

public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<LoginManager>& Instance(rt::World& world) { return rt::InstanceOf<LoginManager>(world); }
    static constexpr const char* localUserFileName = "/localUser.user";

    /// Shows or hides the screen's loading overlay on behalf of a requester; installed by the
    /// app (the overlay belongs to the presentation). None: no overlay.
    using LoadingOverlay = std::function<void(bool show, rt::Component* requester)>;
    static LoadingOverlay& LoadingOverlayOf(rt::World& world) { return world.Local<OverlaySlot>().show; }

    /// The account service, taken at the start-up check.
    rt::Ref<cloud::CloudServices> auth;
    /// The signed-in account, or none.
    std::optional<cloud::Account> user;
    std::unique_ptr<LoginEvent> loginEvent;
    /// The current record; none until the first GetLocalUser.
    std::optional<User> localUser;
    LoginStatus loginStatus = LoginStatus::Default;
    /// The name waiting to be saved after the sign-in.
    std::string displayName;
    /// Raised by the sign-in completion, acted on in the next frame step.
    bool userSignedIn = false;
    bool signInAnonymouslySuccessful = false;
    /// The last sign-in failed (its text for the player's message); cleared by the next try.
    std::string signInError;

    /// Starts an anonymous sign-in for the given name.
    void SignInAnonymously(const std::string& name);
    /// Stores the name locally, in the account profile and in the database.
    void SaveUserName(const std::string& name);
    /// Sets and announces the status.
    void LoginStatusChanged(LoginStatus newStatus);

    /// Replaces localUser by the record read from the file (rebuilt from the account when the
    /// file is missing or malformed) and writes it back.
    void GetLocalUser();
    /// Writes localUser to the file.
    void SaveLocalUser();
    /// Keeps the greater of the stored best and bestScore.
    void UpdateHighScore(Difficulty difficulty, int bestScore);
    /// Adds an achievement number unless it is already listed.
    void UpdateAchievements(Difficulty difficulty, int achieved);

    /// Deletes the online account with the player's data and board entries, then forgets it
    /// here: the local record keeps its bests but loses the id and the name, and the status goes
    /// back to Default. `done` gets whether the service deleted it.
    void DeleteOnlineAccount(std::function<void(bool deleted)> done);

    /// Signs in without the sign-in screen (tools and tests): takes the kept account or signs
    /// up anonymously, then loads the local record. `done` runs on the main loop.
    void SignInLocally(std::function<void(bool signedIn)> done = {});

    /// The analytics event of a sign-in: "loggedIn_", the platform, "_" and the version, dots
    /// as "_" ("loggedIn_Linux_1_0").
    static std::string LoggedInEventName(const std::string& platform, const std::string& appVersion);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void UserSignedIn();
    void ShowLoading(bool show);
    /// GetLocalUser before a change, keeping every best higher than the file's that is held
    /// only in memory (raised during a game, taken over from a saved game).
    void RereadKeepingBests();
};

}  // namespace veltrane
