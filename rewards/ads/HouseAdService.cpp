/*
 * Plays the part of both the ad service and its rewarded video as one state machine. Load starts a
 * timer, LoadFinished settles it as loaded or failed, Show puts a HouseAdSpot on screen, and the
 * spot reports back through SpotFinished and SpotClosed, which raise the events.
 */
#include "rewards/ads/HouseAdService.h"

#include "rewards/ads/HouseAdSpot.h"
#include "runtime/Check.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane::ads {

HouseAdOptions& HouseAdService::Defaults(rt::World& world) { return world.Local<HouseAdOptions>(); }

void HouseAdService::Initialize(const std::string& id) { appId = id.empty() ? "house" : id; }

void HouseAdService::Load(const AdRequest& request, const std::string&) {
    requests.push_back(request);
    if (state == State::Showing) {
        loadAfterClose = true;  // one spot at a time: the next one loads when this one is closed
        return;
    }
    // A request made while a spot is loading or loaded starts over, so IsLoaded is false until the
    // new load ends.
    StartLoading();
}

void HouseAdService::StartLoading() {
    state = State::Loading;
    // Numbers the loads: with 1 and 2 both pending, the timer of 1 finds loadTicket at 2 and does
    // nothing.
    const uint64_t ticket = ++loadTicket;
    Invoke([this, ticket] { LoadFinished(ticket); }, options.loadSeconds);
}

void HouseAdService::LoadFinished(uint64_t ticket) {
    if (ticket != loadTicket || state != State::Loading) return;  // a later request took over
    if (!Initialized()) {
        state = State::Failed;
        failedToLoad.Invoke("the service is not initialised");
    } else if (options.noVideo) {
        state = State::Failed;
        failedToLoad.Invoke("no video to show");
    } else {
        state = State::Loaded;
        loaded.Invoke();
    }
}

void HouseAdService::Show() {
    RT_CHECK(state == State::Loaded, "house ad: nothing loaded to show");
    state = State::Showing;
    rt::World& world = GetWorld();
    rt::GameObject* root = world.CreateObject("HouseAdSpot");
    root->MarkSurvive();
    auto* s = root->AddComponent<HouseAdSpot>();
    // Has to be set before Build, which takes the texts and the video path from it.
    s->service = this;
    s->seconds = options.spotSeconds;
    s->Build();
    spot = s;
    opening.Invoke();
}

rt::GameObject* HouseAdService::Spot() const {
    HouseAdSpot* s = spot.Get();
    return s ? s->Object() : nullptr;
}

void HouseAdService::SpotFinished() { rewarded.Invoke(Reward{options.rewardType, options.rewardAmount}); }

void HouseAdService::SpotClosed() {
    // State and spot are reset before closed is raised, so a listener that calls Load at once, as
    // DealManager does, starts loading right away.
    state = State::NotRequested;
    spot = nullptr;
    closed.Invoke();
    // If a listener has already called Load, the state is Loading and the put-off request must not
    // start another.
    if (loadAfterClose && state == State::NotRequested) StartLoading();
    loadAfterClose = false;
}

}  // namespace veltrane::ads
