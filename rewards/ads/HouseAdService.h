#pragma once
// The rewarded-video service of this platform: house ads for the game itself, played locally.
// A loaded spot is a few seconds of animation (or of the how-to-play video) over the whole
// screen with a countdown and a close button; it pays only when it ran to its end and reports closed in every case.
#include <functional>
#include <string>
#include <vector>

#include "rewards/ads/RewardedVideo.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

namespace veltrane::ads {

struct HouseAdOptions {
    /// Every load fails, as when the service has nothing to show.
    bool noVideo = false;
    float loadSeconds = 0.5f;
    float spotSeconds = 6.0f;
    /// What the spot reports as earned; the game decides what it really pays.
    std::string rewardType = "rotations";
    double rewardAmount = 1;
    /// Colours of the spot's cells (value 1..9) and of their numbers; the app passes the theme's.
    std::function<rt::Color(int)> cellColor;
    std::function<rt::Color(int)> numberColor;
    /// A video the spot plays in place of its falling cells (the how-to-play video); empty:
    /// the animation.
    std::string videoPath;
    /// Localized text of a key; the spot shows keys as they are without one.
    std::function<std::string(const std::string&)> localize;
};

class HouseAdSpot;

class HouseAdService : public rt::Component, public IAdService, public IRewardedVideo {
public:
    enum class State { NotRequested, Loading, Loaded, Failed, Showing };

    /// The options new services of this world start with (the command line sets them).
    static HouseAdOptions& Defaults(rt::World& world);

    /// Taken from the world's defaults when the service wakes.
    HouseAdOptions options;
    /// Every request received, oldest first.
    std::vector<AdRequest> requests;

    void Initialize(const std::string& appId) override;
    IRewardedVideo& RewardedVideo() override { return *this; }
    void Load(const AdRequest& request, const std::string& unitId) override;
    bool IsLoaded() const override { return state == State::Loaded; }
    void Show() override;

    State GetState() const { return state; }
    bool Initialized() const { return !appId.empty(); }
    /// The spot on screen, or none.
    rt::GameObject* Spot() const;

protected:
    void Awake() override { options = Defaults(GetWorld()); }

private:
    friend class HouseAdSpot;
    void StartLoading();
    void LoadFinished(uint64_t ticket);
    void SpotFinished();
    void SpotClosed();

    State state = State::NotRequested;
    std::string appId;
    uint64_t loadTicket = 0;
    bool loadAfterClose = false;
    rt::Ref<HouseAdSpot> spot;
};

}  // namespace veltrane::ads
