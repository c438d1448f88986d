#include "rewards/DealManager.h"

#include <sstream>

#include "profile/cloud/CloudServices.h"
#include "rewards/RotationAllowance.h"
#include "rewards/ads/HouseAdService.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

void DealManager::Awake() {
    if (!rt::RegisterSingleInstance(this)) return;
    Object()->MarkSurvive();
    rotationLeft = RotationAllowance::Of(GetWorld()).startingRotations;
}

void DealManager::RotationCountChanged(int change) {
    // Changed before the event, so a listener that reads rotationLeft finds the number it was
    // given. From 1, a change of -2 announces -1.
    rotationLeft += change;
    rotationCountEvent.Invoke(rotationLeft);
}

ads::IAdService* DealManager::AdService() const {
    // An installed service takes precedence over the house ads.
    if (external) return external.get();
    return houseAds.Get();
}

ads::IRewardedVideo* DealManager::Video() const {
    ads::IAdService* service = AdService();
    return service ? &service->RewardedVideo() : nullptr;
}

void DealManager::StartAds(bool consent) {
    // Stored before the request at the end, which reads it to decide on the npa extra.
    consentStatus = consent;
    rt::Log::Info("starting ads");
    // Started once per run: a second subscription would pay every reward twice. A later call
    // (consent established again) only updates the consent and asks for a video if none is there.
    if (!adsStarted) {
        adsStarted = true;
        if (!external && !houseAds) houseAds = Object()->AddComponent<ads::HouseAdService>();
        ads::IAdService* service = AdService();
        // Must precede the load: the house service fails a load that finishes while it has no app
        // id.
        service->Initialize(appId);
        ads::IRewardedVideo& video = service->RewardedVideo();
        // The handlers are attached before the first request, so the outcome of that load already
        // reaches them.
        loadedSub = video.loaded.Subscribe([this] { HandleRewardBasedVideoLoaded(); });
        failedSub =
            video.failedToLoad.Subscribe([this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
        openedSub = video.opening.Subscribe([this] { HandleRewardBasedVideoOpened(); });
        startedSub = video.started.Subscribe([this] { HandleRewardBasedVideoStarted(); });
        rewardedSub = video.rewarded.Subscribe([this](const ads::Reward& r) { HandleRewardBasedVideoRewarded(r); });
        closedSub = video.closed.Subscribe([this] { HandleRewardBasedVideoClosed(); });
        leftSub = video.leftApplication.Subscribe([this] { HandleRewardBasedVideoLeftApplication(); });
    } else if (IsRewardVideoReady()) {
        return;
    }
    RequestRewardBasedVideo();
}

void DealManager::RequestRewardBasedVideo() {
    ads::IRewardedVideo* video = Video();
    // Without a service, as before StartAds when none was installed, a request does nothing.
    if (!video) return;
    ads::AdRequest request;
    if (!consentStatus) request.AddExtra("npa", "1");  // non-personalised advertising
    video->Load(request, rewardedVideoUnitId);
}

bool DealManager::IsRewardVideoReady() const {
    const ads::IRewardedVideo* video = Video();
    return video && video->IsLoaded();
}

void DealManager::ShowRewardedVideo() {
    if (!IsRewardVideoReady()) {
        rt::Log::Info("rewardBasedVideo not ready");
        return;
    }
    Video()->Show();
    if (cloud::CloudServices* cloud = cloud::CloudServices::Instance(GetWorld()).Get())
        cloud->Backend().LogEvent("rewardBasedVideo");
}

void DealManager::HandleRewardBasedVideoLoaded() { rt::Log::Info("HandleRewardBasedVideoLoaded event received"); }

void DealManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    // A failed load is not retried from here; another try comes with a later StartAds or
    // RequestRewardBasedVideo.
    rt::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void DealManager::HandleRewardBasedVideoOpened() {
    rt::Log::Info("HandleRewardBasedVideoOpened event received");
    videoOnScreen = true;
}

void DealManager::HandleRewardBasedVideoStarted() { rt::Log::Info("HandleRewardBasedVideoStarted event received"); }

void DealManager::HandleRewardBasedVideoRewarded(const ads::Reward& reward) {
    // The stream prints an amount of 1 as 1, where std::to_string would give 1.000000.
    std::ostringstream amount;
    amount << reward.amount;
    rt::Log::Info("HandleRewardBasedVideoRewarded event received for " + amount.str() + " " + reward.type);
    // The reported amount only reaches the log. The count rises by the constant, so -1 becomes 2.
    RotationCountChanged(kRotationsPerVideo);
}

void DealManager::HandleRewardBasedVideoClosed() {
    rt::Log::Info("HandleRewardBasedVideoClosed event received");
    // Cleared before the frame is requested, so code running in that frame finds the screen free.
    videoOnScreen = false;
    RequestFrame();  // what waited for the screen to clear (the counter's spin) goes on
    RequestRewardBasedVideo();
}

void DealManager::HandleRewardBasedVideoLeftApplication() {
    rt::Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace veltrane
