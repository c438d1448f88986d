#pragma once
// The persistent sign-in manager: holds the signed-in account and the local user record,
// which it mirrors in its file after every change. Every change starts from the file.
#include <functional>
#include <optional>

#include "core/types/Difficulty.h"
#include "profile/User.h"
#include "profile/cloud/Account.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace veltrane {

class LoginManager : public rt::Component {
public:
    static rt::Ref<LoginManager> instance;
    static constexpr const char* localUserFileName = "/localUser.user";

    /// The signed-in account, or none.
    std::optional<cloud::Account> user;
    /// The current record; none until the first GetLocalUser.
    std::optional<User> localUser;

    /// Replaces localUser by the record read from the file (rebuilt from the account when the
    /// file is missing or malformed) and writes it back.
    void GetLocalUser();
    /// Writes localUser to the file.
    void SaveLocalUser();
    /// Keeps the greater of the stored best and bestScore.
    void UpdateHighScore(Difficulty difficulty, int bestScore);
    /// Adds an achievement number unless it is already listed.
    void UpdateAchievements(Difficulty difficulty, int achieved);

    /// Start-up helper until the sign-in screen exists: takes the cloud layer's current
    /// account or signs in anonymously, then loads the local record. `done` runs on the main
    /// loop with whether an account is signed in.
    void SignInLocally(std::function<void(bool signedIn)> done = {});

protected:
    void Awake() override;

private:
    /// GetLocalUser before a change, keeping every best higher than the file's that is held
    /// only in memory (raised during a game, taken over from a saved game).
    void RereadKeepingBests();
};

}  // namespace veltrane
