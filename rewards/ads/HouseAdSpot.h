#pragma once
// The house ad on screen: numbered cells fall onto a small board and merge up to a 9 (or the
// how-to-play video plays, when the service has one), over the whole screen, with a countdown
// to the reward and a close button that works at any time.
#include <array>
#include <random>
#include <string>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/VideoPlayer.h"
#include "runtime/ui/Text.h"

namespace veltrane::ads {

class HouseAdService;

class HouseAdSpot : public rt::Component {
public:
    static constexpr int kSide = 4;

    rt::Ref<HouseAdService> service;
    float seconds = 6;

    bool Finished() const { return finished; }
    /// Seconds until the reward, rounded up as the countdown shows them.
    int SecondsLeft() const;
    /// The close button's action.
    void Close();
    /// Builds the spot's objects; called by the service once it has set the fields above.
    void Build();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Slot {
        rt::Ref<rt::GameObject> cell;
        int value = 0;
        bool busy = false;  // a cell is on its way to or from it
    };
    std::string Text(const std::string& key) const;
    void BuildBoard(rt::GameObject* root);
    void Drop();
    void Land(int index);
    void Score(int index);
    void ShowValue(rt::GameObject* cell, int value) const;
    rt::GameObject* MakeCell(int value);
    static rt::Vec3 SlotPosition(int index);

    std::array<Slot, kSide * kSide> slots{};
    rt::Ref<rt::GameObject> board;
    rt::Ref<rt::VideoPlayer> video;
    rt::Ref<rt::Text> countdown;
    rt::Ref<rt::Text> hint;
    rt::Ref<rt::GameObject> progress;
    rt::Subscription closeClicked, hintClicked;
    std::mt19937 random{20240611};
    double startTime = 0;
    double nextDrop = 0;
    bool finished = false;
    bool closed = false;
    int shownSeconds = -1;
};

}  // namespace veltrane::ads
