#pragma once
// The player's hand on one deck: drags its piece over the board, lights the cells it would
// cover, places it there on release (or flies it back), and turns it a quarter turn on a tap.
#include <vector>

#include "core/grid/RotationState.h"
#include "core/grid/XY.h"
#include "core/types/Difficulty.h"
#include "runtime/BoxCollider2D.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/Pointer.h"

namespace veltrane {

class GameController;
class GridCell;
class RotationIndicator;
class ShowSelfTouch;

class DragScript : public rt::Component, public rt::IDragHandler, public rt::ITapHandler, public rt::ITurnHandler {
public:
    rt::Ref<rt::GameObject> firstParent;
    float yOffset = 100;
    /// The switches every deck of a world shares.
    struct Switches {
        /// Feel: with a mouse the piece is held under the pointer; a finger holds it yOffset
        /// above, clear of the fingertip. Off, the mouse holds it above too.
        bool mouseHoldsUnderPointer = true;
        /// Feel: a piece held mostly over free cells lands on the nearest free placement within
        /// half a cell (lit the same while dragging); off, only the strict test squares decide.
        bool snapToNearestPlacement = true;
        /// The last drag step found a valid place.
        bool isDropValid = false;
    };
    static Switches& SwitchesOf(rt::World& world);
    std::vector<rt::Ref<rt::GameObject>> cube;
    std::vector<rt::Ref<rt::BoxCollider2D>> overlapGrid;
    std::vector<rt::Ref<rt::BoxCollider2D>> overlapCube;
    int gridLayer = 8;
    int cubeLayer = 9;
    rt::Vec2 pointA0, pointB0;
    float boxOffset = 50;
    rt::Ref<GameController> gameController;
    Difficulty difficulty = Difficulty::Easy;
    bool showHand = false;
    float resetTime = 0.3f;
    RotationState rotationState = RotationState::Default;
    rt::Ref<RotationIndicator> rotationIndicator;

    // Pointer gestures.
    void OnBeginDrag(const rt::PointerEvent& e) override;
    void OnDrag(const rt::PointerEvent& e) override;
    void OnEndDrag(const rt::PointerEvent& e) override;
    void OnCancelDrag(const rt::PointerEvent& e) override;
    void OnTap(const rt::PointerEvent& e) override;
    /// A right click or the wheel over the deck: the same turn as a tap, at the same cost.
    void OnTurn(const rt::PointerEvent& e) override { OnTap(e); }

    /// Sends the board's highlight request (nothing lit when isDropped or not valid).
    void SetCellStatus(bool isDropped);
    /// Puts the deck back into its slot and lets every deck be dragged again.
    void ResetHolder();
    /// Puts the deck back into its slot (flying there while it holds cells), locks untouched.
    void ReturnToSlot();
    /// A quarter turn clockwise, when the piece has two or more cells and a rotation is left.
    void Rotate();

    /// The game's end of a valid drop: each cell (in cell order) onto its board cell, match
    /// flags cleared, the cells reported to the game flow, and a turned piece paid for.
    void PlaceCells(const std::vector<GridCell*>& targets);
    /// A valid release onto these board cells, as the hand would do it: place, play the drop
    /// sound and return the empty deck to its slot.
    void DropAt(const std::vector<GridCell*>& targets);

protected:
    void Awake() override;

private:
    ShowSelfTouch* Hand() const;
    void TestDrop();
    /// The nearest placement within half a cell of where the piece is held whose cells are all
    /// on the board and free; fills overlapGrid and returns true when there is one.
    bool SnapToNearestPlacement();
    bool dragging = false;
};

}  // namespace veltrane
