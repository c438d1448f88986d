#pragma once
// One number of an achievement row. The image on the piece itself is its lit mark, shown when
// the number belongs to an earned run; its first child's text shows the number.
#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/EventChannel.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class AchievementPiece : public rt::Component {
public:
    /// 1 to 9; authoring-time.
    int myNumber = 1;
    rt::Ref<rt::Text> text;
    /// Seconds of each half of the flash.
    float length = 0.15f;

    /// Lights the piece when it belongs to the run of `achieved` (myNumber > 9 - achieved):
    /// at the end of the frame, or flashing after its turn of `delay` seconds when animated.
    void SetUp(int achieved, bool animate, float delay, float pieceLength);
    /// The number's sound, the lit mark, and a swell to 1.2 (1.5 for the 9) and back.
    void Flash();
    /// Unlit again, its number visible (for a row shown for another difficulty).
    void Clear();
    /// The number is outside every run of its row: its label turns transparent.
    void HideLabel();

    bool IsLit() const;

protected:
    void OnEnable() override;
    void Start() override;

private:
    rt::Task LightAtEndOfFrame();
    void ColourLabel();
    bool labelHidden = false;
    /// Raised by Clear, so flashes scheduled before it never run.
    int generation = 0;
    bool night = false;
    rt::Subscription nightChanged;
};

}  // namespace veltrane
