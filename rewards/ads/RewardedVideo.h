#pragma once
// What the game needs of a rewarded-video advertising service. Events are delivered on the
// main loop. The rewarded event comes only for a video watched far enough to earn it; the
// closed event comes whenever the video screen is dismissed; IsLoaded is false while no video
// is available, also after a failed load.
#include <string>

#include "rewards/ads/AdRequest.h"
#include "runtime/EventChannel.h"

namespace veltrane::ads {

struct Reward {
    std::string type;
    double amount = 0;
};

class IRewardedVideo {
public:
    virtual ~IRewardedVideo() = default;

    rt::EventChannel<> loaded;
    rt::EventChannel<const std::string&> failedToLoad;  ///< with the service's message
    rt::EventChannel<> opening;
    rt::EventChannel<> started;
    rt::EventChannel<const Reward&> rewarded;
    rt::EventChannel<> closed;
    rt::EventChannel<> leftApplication;

    virtual void Load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class IAdService {
public:
    virtual ~IAdService() = default;
    virtual void Initialize(const std::string& appId) = 0;
    /// The service's single rewarded-video object.
    virtual IRewardedVideo& RewardedVideo() = 0;
};

}  // namespace veltrane::ads
