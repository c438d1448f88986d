#pragma once
// Holds the rotations the player may still pay for, in memory only, for the whole run.
// The rewarded video that replenishes them is filled in by the advertising side.
#include "rewards/RotationCountEvent.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace veltrane {

class DealManager : public rt::Component {
public:
    static rt::Ref<DealManager> instance;

    RotationCountEvent rotationCountEvent;
    /// 0 at every start of the app; may go negative when two turned pieces are placed on
    /// the last rotation.
    int rotationLeft = 0;

    /// Adds change (no bounds) and announces the new count.
    void RotationCountChanged(int change);

    /// Whether a rewarded video is loaded; none until the advertising service exists.
    bool IsRewardVideoReady() const;
    void ShowRewardedVideo();

protected:
    void Awake() override;
};

}  // namespace veltrane
