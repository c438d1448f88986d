#pragma once
// The colour-blind aid on a numbered cell: with it on, the cell takes the colour-safe palette
// and shows its value's shape in a corner, in the number's colour; with it off, the look's own
// colours and no shape. Follows the piece's value and the aid as each announces its change.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class GamePiece;

class ValueAid : public rt::Component {
public:
    /// The corner mark's size and centre as shares of the cell's side: large enough to read on
    /// the smallest cells. With the aid on, the number steps to the other corner, a little
    /// smaller, to leave the shape its room.
    static constexpr float markSize = 0.44f;
    static constexpr float markInset = 0.25f;
    static constexpr float numberShift = 0.15f;
    static constexpr float numberScale = 0.8f;

protected:
    void Awake() override;
    void Start() override;

private:
    void Apply();
    rt::Ref<GamePiece> piece;
    rt::Ref<rt::Image> cell;
    rt::Ref<rt::Text> number;
    rt::Ref<rt::Image> mark;
    rt::Subscription aidChanged;
    rt::Subscription valueChanged;
    rt::Vec3 numberHome{};
    float numberSize = 0;
};

}  // namespace veltrane
