#pragma once
// The look of a numbered cell that follows its value: the number's colour (dark or white for
// contrast on the value's colour) and the ring that marks the 9, as the piece announces each value.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class GamePiece;

class PieceStyle : public rt::Component {
public:
    /// Shown only on the 9.
    rt::Ref<rt::GameObject> ring;

protected:
    void Awake() override;

private:
    void Apply(int value);
    rt::Ref<GamePiece> piece;
    rt::Ref<rt::Text> number;
    rt::Subscription valueChanged;
};

}  // namespace veltrane
