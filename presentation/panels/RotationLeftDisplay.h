#pragma once
// The rotation counter of the game screen: the number of rotations left, coloured by whether
// any is left, spinning once whenever the count goes up — once the rewarded video that paid
// the rotations has left the screen, so the player sees it.
#include "presentation/theme/ThemedImage.h"
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class RotationLeftDisplay : public rt::Component {
public:
    static constexpr float kSpinTime = 1.0f;

    rt::Ref<rt::Text> countText;
    rt::Color activeColor{46, 140, 76, 255};
    rt::Color inactiveColor{170, 150, 130, 255};
    int myCount = 0;
    /// Palette roles of the two colours; when set, the colours follow the day/night look.
    ThemedImage::Role activeRole = nullptr;
    ThemedImage::Role inactiveRole = nullptr;

    void RotationChanged(int count);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override { countChanged.Reset(); }

private:
    void Listen();
    void Spin();
    void ApplyLook();
    bool VideoOnScreen() const;
    rt::Subscription countChanged;
    rt::Subscription nightChanged;
    bool begun = false;
    bool night = false;
    bool spinWaiting = false;
};

/// Builds the counter (a badge with the rotation arrow and the count) under parent.
RotationLeftDisplay* MakeRotationLeftDisplay(rt::GameObject* parent, rt::Vec2 position);

}  // namespace veltrane
