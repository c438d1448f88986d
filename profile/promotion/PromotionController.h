#pragma once
// The maker's other apps, read from "promotion" as soon as the player is signed in, and read
// again when a list of them is shown (at most every refreshSeconds), so an app the operator
// adds appears without a restart. Lists read appInfos (or the PromotedApps() shortcut) and
// listen to appInfosChanged.
#include <optional>
#include <vector>

#include "profile/promotion/AppInfo.h"
#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

class PromotionController : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<PromotionController>& Instance(rt::World& world) {
        return rt::InstanceOf<PromotionController>(world);
    }
    /// In the order of the children of "promotion"; none until read.
    std::optional<std::vector<AppInfo>> appInfos;
    /// Raised when a read brings a list other than the one held.
    rt::EventChannel<> appInfosChanged;
    /// The shortest time between two reads that Refresh asks for.
    double refreshSeconds = 30;

    void GetAppInfos();
    /// Reads the list again, once it has been read, unless a read is under way or the last one
    /// is recent.
    void Refresh();

protected:
    void Awake() override;
    void Start() override;

private:
    rt::Task WaitForSignIn();
    rt::Subscription signInSubscription;
    bool reading = false;
    std::optional<double> lastRead;
};

/// The promoted apps read so far; empty when there is no controller or nothing was read.
std::vector<AppInfo> PromotedApps(rt::World& world);

}  // namespace veltrane
