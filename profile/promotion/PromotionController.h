#pragma once
// The maker's other apps, read once per run from "promotion" as soon as the player is signed
// in. Other screens (the promotion list, the information page) read appInfos, or the
// PromotedApps() shortcut.
#include <optional>
#include <vector>

#include "profile/promotion/AppInfo.h"
#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/Ref.h"

namespace veltrane {

class PromotionController : public rt::Component {
public:
    static rt::Ref<PromotionController> instance;
    /// In the order of the children of "promotion"; none until read.
    std::optional<std::vector<AppInfo>> appInfos;

    void GetAppInfos();

protected:
    void Awake() override;
    void Start() override;

private:
    rt::Task WaitForSignIn();
};

/// The promoted apps read so far; empty when there is no controller or nothing was read.
std::vector<AppInfo> PromotedApps();

}  // namespace veltrane
