#include "core/deck/KeyboardPlacement.h"

#include <algorithm>
#include <cmath>

#include "core/board/Base.h"
#include "core/deck/DragScript.h"
#include "core/flow/GameController.h"
#include "runtime/Pointer.h"
#include "runtime/World.h"
#include "runtime/ui/Image.h"

namespace veltrane {

void KeyboardPlacement::Awake() { Instance(GetWorld()) = this; }

void KeyboardPlacement::OnDestroy() {
    if (Instance(GetWorld()).Get() == this) Instance(GetWorld()) = nullptr;
}

rt::GameObject* KeyboardPlacement::DeckObject(int deck) const {
    if (deck < 0 || deck >= static_cast<int>(decks.size())) return nullptr;
    DragScript* drag = decks[static_cast<size_t>(deck)].Get();
    return drag ? drag->Object() : nullptr;
}

// A non-null DeckObject also proves the index and the deck reference good, so the last line can
// use decks without testing again.
bool KeyboardPlacement::CanLift(int deck) const {
    rt::GameObject* o = DeckObject(deck);
    if (!o || o->ChildCount() == 0 || !o->ActiveInHierarchy()) return false;
    // Switched off while another deck is held or a move is being processed.
    return decks[static_cast<size_t>(deck)]->IsActiveAndEnabled() && !GetWorld().Pointer().Pressed();
}

Base* KeyboardPlacement::Board() const {
    for (const auto& d : decks)
        if (DragScript* drag = d.Get())
            if (GameController* gc = drag->gameController.Get()) return gc->MyBase();
    return nullptr;
}

rt::GameObject* KeyboardPlacement::BoardObject() const {
    Base* board = Board();
    return board ? board->Object() : nullptr;
}

DragScript* KeyboardPlacement::LiftedDrag() const {
    return lifted >= 0 ? decks[static_cast<size_t>(lifted)].Get() : nullptr;
}

bool KeyboardPlacement::Lift(int deck) {
    if (lifted == deck) return true;
    // The other piece goes home before CanLift is asked, because a held deck keeps the rest
    // switched off. It goes home even if this lift is then refused.
    Cancel();
    if (!CanLift(deck) || !Board()) return false;
    DragScript* drag = decks[static_cast<size_t>(deck)].Get();
    drag->OnBeginDrag({});
    // Set before Follow, which finds the piece through lifted.
    lifted = deck;
    Follow(true);
    return true;
}

void KeyboardPlacement::MoveCursor(int dx, int dy) {
    Base* board = Board();
    if (!board || board->size <= 0) return;
    // This clamp knows only the board; Follow narrows it further by the size of a lifted piece.
    cursor.posx = std::clamp(cursor.posx + dx, 0, board->size - 1);
    cursor.posy = std::clamp(cursor.posy + dy, 0, board->size - 1);
    Follow(true);
    // Follow returns early when no piece is lifted, so the marker is moved here as well.
    PlaceCursor();
}

void KeyboardPlacement::Rotate(int deck) {
    rt::GameObject* o = DeckObject(deck);
    if (!o || !decks[static_cast<size_t>(deck)]->IsActiveAndEnabled()) return;
    decks[static_cast<size_t>(deck)]->Rotate();
}

// True means a piece was released, not that it fitted; DragScript decides that in OnEndDrag.
bool KeyboardPlacement::Place() {
    DragScript* drag = LiftedDrag();
    if (!drag) return false;
    // A last forced step makes the drop test match the piece's present cells and cursor.
    Follow(true);
    lifted = -1;
    drag->OnEndDrag({});
    return true;
}

bool KeyboardPlacement::Cancel() {
    DragScript* drag = LiftedDrag();
    // Cleared even when the deck is gone, so Update stops following it.
    lifted = -1;
    if (!drag) return false;
    drag->OnCancelDrag({});
    return true;
}

void KeyboardPlacement::LateUpdate() {
    if (lifted < 0) return;
    DragScript* drag = LiftedDrag();
    // A finger or the mouse takes over, or the deck was switched off: the piece goes home.
    if (!drag || !drag->IsActiveAndEnabled() || GetWorld().Pointer().Pressed()) {
        Cancel();
        return;
    }
    Follow(false);  // a turn still running moves the cells under the cursor
}

void KeyboardPlacement::Follow(bool force) {
    DragScript* drag = LiftedDrag();
    Base* board = Board();
    if (!drag || !board) return;
    rt::GameObject* piece = drag->Object();
    const rt::Vec3 at0 = piece->WorldPosition();
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (rt::GameObject* cell : piece->Children()) {
        // Offsets from the piece's own position do not depend on where the last drag step left it.
        const rt::Vec3 c = cell->WorldPosition() - at0;
        minX = first ? c.x : std::min(minX, c.x);
        maxX = first ? c.x : std::max(maxX, c.x);
        minY = first ? c.y : std::min(minY, c.y);
        maxY = first ? c.y : std::max(maxY, c.y);
        first = false;
    }
    if (first) return;
    rt::GameObject* origin = board->Cell(0, 0);
    rt::GameObject* across = board->Cell(std::min(1, board->size - 1), 0);
    if (!origin || !across) return;
    // On a one-cell board both cells are the same and the distance is 0; the floor of 1 keeps the
    // divisions below valid.
    const float step = std::max(1.0f, std::abs(across->WorldPosition().x - origin->WorldPosition().x));
    // Keep the piece's box on the board: its width and height in cells.
    const int w = static_cast<int>(std::lround((maxX - minX) / step)) + 1;
    const int h = static_cast<int>(std::lround((maxY - minY) / step)) + 1;
    // With cells 100 apart and centres from -100 to 100, w is 200 / 100 + 1 = 3, so on a board of
    // 5 the cursor stops at column 2. The inner max keeps the range valid for a piece wider than
    // the board.
    cursor.posx = std::clamp(cursor.posx, 0, std::max(0, board->size - w));
    cursor.posy = std::clamp(cursor.posy, 0, std::max(0, board->size - h));
    rt::GameObject* target = board->Cell(cursor.posx, cursor.posy);
    if (!target) return;
    const rt::Vec3 t = target->WorldPosition();
    // Puts the leftmost cell centre on the target's column and the topmost on its row.
    const rt::Vec3 at{t.x - minX, t.y - maxY, 0};
    const rt::Vec2 span{maxX - minX, maxY - minY};
    PlaceCursor();
    if (!force && at == lastAt && span.x == lastSpan.x && span.y == lastSpan.y) return;
    lastAt = at;
    lastSpan = span;
    rt::PointerEvent e;
    // DragScript holds the piece yOffset above the pointer, so the pointer is put that much lower.
    e.position = {at.x, at.y - drag->yOffset};
    e.pressPosition = e.position;
    drag->OnDrag(e);
}

void KeyboardPlacement::ShowCursor(bool shown) {
    cursorShown = shown;
    PlaceCursor();
}

void KeyboardPlacement::PlaceCursor() {
    Base* board = Board();
    rt::GameObject* cell = board ? board->Cell(cursor.posx, cursor.posy) : nullptr;
    rt::GameObject* o = cursorObject.Get();
    if (!cursorShown && !o) return;  // made on first use only
    if (!cell) {
        if (o) o->SetActive(false);
        return;
    }
    // The marker is a child of the board it was made for, so another board needs a new one.
    if (!o || o->Parent() != board->Object()) {
        if (o) GetWorld().Destroy(o);
        o = GetWorld().CreateObject("KeyboardCursor", board->Object());
        auto* image = o->AddComponent<rt::Image>(cursorColor, std::string(), 18.0f);
        image->outline = 8;
        image->raycastTarget = false;
        o->blocksPointer = false;
        cursorObject = o;
    }
    // Over the cells and the pieces resting in them.
    if (board->Object()->ChildCount() > 0 && board->Object()->Child(board->Object()->ChildCount() - 1) != o)
        o->SetAsLastSibling();
    o->SetLocalPosition(cell->LocalPosition());
    const rt::Vec2 s = cell->Size();
    o->SetSize({s.x + 12, s.y + 12});
    o->SetActive(cursorShown);
}

}  // namespace veltrane
