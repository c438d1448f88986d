#pragma once
// The controls over a replay being watched: the speed (1×, 2×, 4×, round and round), the way
// out, and a notice when the game has played to its end. The whole game runs faster, not only
// the pauses between moves: the world's clock is scaled while the viewer lives. The end notice
// follows the driver's announcement of the end.
#include "core/replay/ReplayDriver.h"
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class ReplayViewer : public rt::Component {
public:
    static constexpr int kSpeeds[] = {1, 2, 4};

    rt::Ref<ReplayDriver> driver;
    /// The speed button's text: "1×", "2×", "4×", the same in every language.
    rt::Ref<rt::Text> speedText;
    /// Shown once the replay has played to its end.
    rt::Ref<rt::GameObject> endNotice;

    int Speed() const { return kSpeeds[speedIndex]; }
    /// The next speed, after 4× back to 1×.
    void CycleSpeed();
    /// Back to where the watching started.
    void Close();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowSpeed();
    void ShowEnd();
    rt::Subscription driverEnded;
    int speedIndex = 0;
};

}  // namespace veltrane
