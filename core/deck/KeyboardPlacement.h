#pragma once
// Playing a deck without a pointer: a cursor over the board, and a piece lifted from a deck
// that follows it. The lifted piece is dragged through the deck's own DragScript (begin, a step
// wherever the cursor puts it, release or cancel), so the cells it would cover light up, a place
// where it does not fit is refused, and a turned piece is paid for, exactly as with a finger.
// The cursor puts the top-left corner of the piece's box on its cell and keeps the box on the board.
#include <array>

#include "core/grid/XY.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

class Base;
class DragScript;

class KeyboardPlacement : public rt::Component {
public:
    /// The placement of the current game screen.
    /// The registered one of this world (none until one registers).
    static rt::Ref<KeyboardPlacement>& Instance(rt::World& world) { return rt::InstanceOf<KeyboardPlacement>(world); }

    std::array<rt::Ref<DragScript>, 3> decks;
    /// Colour of the cursor's outline.
    rt::Color cursorColor{40, 120, 220, 255};

    /// The deck's object (its piece's cells are its children), or null.
    rt::GameObject* DeckObject(int deck) const;
    /// The deck holds a piece that may be lifted now (no move is being processed).
    bool CanLift(int deck) const;
    /// Lifts the deck's piece over the board at the cursor; another lifted piece goes home first.
    bool Lift(int deck);
    /// Moves the cursor by whole cells, keeping the lifted piece on the board.
    void MoveCursor(int dx, int dy);
    /// A quarter turn of the deck's piece, as a tap on it does.
    void Rotate(int deck);
    /// Releases the lifted piece where it is: placed when it fits, else refused and flown home.
    bool Place();
    /// Sends the lifted piece home; false when none was lifted.
    bool Cancel();
    /// The lifted deck, or -1.
    int Lifted() const { return lifted; }
    XY Cursor() const { return cursor; }
    /// The board played on now, or null.
    rt::GameObject* BoardObject() const;
    /// Shows or hides the cursor on the board (it shows while a deck has the keyboard focus).
    void ShowCursor(bool shown);

protected:
    void Awake() override;
    /// The held piece follows a turn to its last pose in the step the turn ends.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Base* Board() const;
    DragScript* LiftedDrag() const;
    /// Puts the lifted piece on the cursor and lets the drag test the place, when either moved.
    void Follow(bool force);
    void PlaceCursor();

    XY cursor{0, 0};
    int lifted = -1;
    bool cursorShown = false;
    rt::Ref<rt::GameObject> cursorObject;
    rt::Vec3 lastAt;
    rt::Vec2 lastSpan;
};

}  // namespace veltrane
