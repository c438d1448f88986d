#pragma once
// One numbered cell: in a deck, resting on the board, flying to a neighbour it merges
// into, or flying to the logo and bursting when it reaches the target value.
#include <vector>

#include "runtime/BoxCollider2D.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/OwnedChannel.h"
#include "runtime/Template.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class GamePiece : public rt::Component {
public:
    int value = 0;
    rt::Ref<rt::Text> valueText;
    rt::Ref<rt::BoxCollider2D> box2D;
    rt::Ref<rt::GameObject> elevator;
    rt::TemplatePtr myParticle;
    std::vector<rt::Color> particalColor;

    /// The cell's picture and its colour per value (index = value; missing entries keep the colour).
    rt::Ref<rt::Image> image;
    std::vector<rt::Color> valueColors;

    // --- data ---
    void SetValue(int newValue);
    /// Raised by SetValue with the new value, so what shows the value (the colour-blind aid)
    /// follows it in the step it changes.
    rt::ChannelFace<int>& ValueChanged() { return valueChanged.Face(); }

    // --- motion ---
    /// Settles into a board cell with a small bounce; the collision box goes on.
    void DropPiece(rt::GameObject* parentTransform);
    /// On a fresh copy of a merging piece: back to its cell's centre, then Retire.
    void CloneToRetire(rt::GameObject* retireParent, int arrivalValue);
    /// Flies to the neighbour's cell; on arrival the neighbour shows arrivalValue.
    void Retire(rt::GameObject* retireParent, int arrivalValue);
    /// The target-value effect: grow, spin and fly to the logo, then burst.
    void Nirvana(rt::GameObject* logo);
    void BurstParticles();
    void Clear();
    void DestroyMe();

protected:
    void Awake() override;
    void Update() override;

private:
    rt::GameObject* Elevator();
    bool orphanScheduled = false;
    rt::OwnedChannel<int> valueChanged;
};

}  // namespace veltrane
