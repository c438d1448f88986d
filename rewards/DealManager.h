#pragma once
// Holds the rotations the player may still pay for, in memory only, for the whole run, and
// drives the rewarded video that replenishes them: started once consent is known, one video
// kept loaded, shown on request, three rotations for every video watched to its end.
#include <memory>
#include <string>

#include "rewards/RewardValues.h"
#include "rewards/RotationCountEvent.h"
#include "rewards/ads/RewardedVideo.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

namespace ads {
class HouseAdService;
}

class DealManager : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<DealManager>& Instance(rt::World& world) { return rt::InstanceOf<DealManager>(world); }
    /// What every completed video pays, whatever the service reports.
    static constexpr int kRotationsPerVideo = 3;

    RotationCountEvent rotationCountEvent;
    /// The run's starting rotations (RotationAllowance) at every start of the app; may go
    /// negative when two turned pieces are placed on the last rotation.
    int rotationLeft = 0;
    /// The consent given to StartAds: true when personalised advertising is allowed.
    bool consentStatus = false;
    /// Read by the reward animation; false unless set at authoring time (nothing in the game sets it).
    bool rotationRewarded = false;
    /// A rewarded video covers the screen (from its opening to its closing).
    bool videoOnScreen = false;

    // Authoring-time identifiers at the advertising service.
    std::string appId = "veltrane";
    std::string rewardedVideoUnitId = "veltrane-rotations";

    /// Starts the advertising service with the player's consent; the one entry point.
    void StartAds(bool consent);
    /// Adds change (no bounds) and announces the new count.
    void RotationCountChanged(int change);

    bool IsRewardVideoReady() const;
    void ShowRewardedVideo();
    void RequestRewardBasedVideo();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const ads::Reward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    /// Installs another advertising service before StartAds; without one the house ads of
    /// this platform play, on this object.
    void SetAdService(std::shared_ptr<ads::IAdService> service) { external = std::move(service); }
    /// The service in use, or none before StartAds.
    ads::IAdService* AdService() const;

protected:
    void Awake() override;

private:
    ads::IRewardedVideo* Video() const;

    std::shared_ptr<ads::IAdService> external;
    rt::Ref<ads::HouseAdService> houseAds;
    bool adsStarted = false;
    rt::Subscription loadedSub, failedSub, openedSub, startedSub, rewardedSub, closedSub, leftSub;
};

}  // namespace veltrane
