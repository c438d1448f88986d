#include "core/deck/DragScript.h"

#include <algorithm>
#include <cmath>

#include "core/board/Base.h"
#include "core/board/BoardQuery.h"
#include "core/board/GamePiece.h"
#include "core/board/GridCell.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckController.h"
#include "core/deck/RotationIndicator.h"
#include "core/deck/ShowSelfTouch.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/flow/Parameters.h"
#include "core/grid/EnumUtil.h"
#include "rewards/DealManager.h"
#include "runtime/Check.h"
#include "runtime/Log.h"
#include "runtime/Tween.h"
#include "runtime/World.h"
#include "settings/SFXController.h"

namespace veltrane {

DragScript::Switches& DragScript::SwitchesOf(rt::World& world) { return world.Local<Switches>(); }

void DragScript::Awake() {
    rotationState = RotationState::Default;
    firstParent = Object()->Parent();
    difficulty = GameHolder::CurrentDifficulty(GetWorld());
}

ShowSelfTouch* DragScript::Hand() const { return showHand ? Object()->GetComponent<ShowSelfTouch>() : nullptr; }

void DragScript::OnBeginDrag(const rt::PointerEvent&) {
    rt::GameObject* obj = Object();
    rt::GameObject* slot = firstParent.Get();
    // An empty deck has nothing to drag (and would otherwise "fit" anywhere).
    if (!slot || obj->ChildCount() == 0) return;
    dragging = true;
    rt::TweenManager& tweens = GetWorld().Tweens();
    tweens.Kill(this);                                              // a flight back still running
    if (auto* deck = obj->GetComponent<Deck>()) tweens.Kill(deck);  // the slide into the deck
    if (DeckController* decks = DeckController::Instance(GetWorld()).Get()) decks->MakeActive(obj);
    obj->SetParent(slot->Parent(), true);
    const float s = Parameters::deckScale(difficulty);
    obj->SetLocalScale(1.0f / s);
    obj->blocksPointer = false;
}

void DragScript::OnDrag(const rt::PointerEvent& e) {
    if (!dragging) return;
    const float above = e.mouse && SwitchesOf(GetWorld()).mouseHoldsUnderPointer ? 0 : yOffset;
    const rt::Vec2 at{e.position.x, e.position.y + above};
    if (ShowSelfTouch* hand = Hand()) hand->ShowHand(at);
    Object()->SetWorldPosition({at.x, at.y, 0});
    TestDrop();
    SetCellStatus(false);
}

void DragScript::TestDrop() {
    rt::GameObject* obj = Object();
    const size_t n = obj->ChildCount();
    cube.assign(n, {});
    overlapCube.assign(n, {});
    overlapGrid.assign(n, {});
    SwitchesOf(GetWorld()).isDropValid = false;
    const rt::World& world = GetWorld();
    const float b = boxOffset;
    for (size_t i = 0; i < n; ++i) {
        rt::GameObject* cell = obj->Child(i);
        cube[i] = cell;
        const rt::Vec3 c = cell->WorldPosition();
        pointA0 = {c.x - b, c.y - b};
        pointB0 = {c.x + b, c.y + b};
        overlapCube[i] = world.OverlapArea(pointA0, pointB0, cubeLayer);
        overlapGrid[i] = world.OverlapArea(pointA0, pointB0, gridLayer);
    }
    bool valid = n > 0;
    for (size_t i = 0; i < n; ++i) {
        rt::BoxCollider2D* grid = overlapGrid[i].Get();
        if (overlapCube[i] || !grid) valid = false;
        // On the smallest board a test square reaches past a neighbouring cell, so a cell held
        // just off the edge can find the edge cell that another cell of the piece is over.
        for (size_t j = 0; j < i; ++j)
            if (grid && grid == overlapGrid[j].Get()) valid = false;
    }
    if (!valid && n > 0 && SwitchesOf(GetWorld()).snapToNearestPlacement) valid = SnapToNearestPlacement();
    SwitchesOf(GetWorld()).isDropValid = valid;
}

bool DragScript::SnapToNearestPlacement() {
    GameController* gc = gameController.Get();
    Base* board = gc ? gc->MyBase() : nullptr;
    if (!board || board->size < 2) return false;
    rt::GameObject* origin = board->Cell(0, 0);
    rt::GameObject* right = board->Cell(1, 0);
    rt::GameObject* up = board->Cell(0, 1);
    if (!origin || !right || !up) return false;
    // Board coordinates of a world point, in cells (the board may stand in any direction).
    const rt::Vec3 o = origin->WorldPosition();
    const rt::Vec3 ex = right->WorldPosition() - o, ey = up->WorldPosition() - o;
    const float det = ex.x * ey.y - ex.y * ey.x;
    if (std::fabs(det) < 1e-6f) return false;
    auto toGrid = [&](rt::Vec3 p) {
        const float dx = p.x - o.x, dy = p.y - o.y;
        return rt::Vec2{(dx * ey.y - dy * ey.x) / det, (ex.x * dy - ex.y * dx) / det};
    };
    rt::GameObject* obj = Object();
    const size_t n = obj->ChildCount();
    const rt::Vec2 first = toGrid(obj->Child(0)->WorldPosition());
    std::vector<XY> offsets;  // of every cell from the first, whole cells
    for (size_t i = 0; i < n; ++i) {
        const rt::Vec2 g = toGrid(obj->Child(i)->WorldPosition());
        offsets.push_back(
            XY(static_cast<int>(std::lround(g.x - first.x)), static_cast<int>(std::lround(g.y - first.y))));
    }
    constexpr float kReach = 0.5f;
    float bestDistance = 0;
    std::vector<XY> best;
    for (int ax = static_cast<int>(std::floor(first.x)); ax <= static_cast<int>(std::ceil(first.x)); ++ax)
        for (int ay = static_cast<int>(std::floor(first.y)); ay <= static_cast<int>(std::ceil(first.y)); ++ay) {
            const float dx = first.x - static_cast<float>(ax), dy = first.y - static_cast<float>(ay);
            if (std::fabs(dx) > kReach + 1e-4f || std::fabs(dy) > kReach + 1e-4f) continue;
            const float distance = dx * dx + dy * dy;
            if (!best.empty() && distance >= bestDistance) continue;
            const std::vector<XY> cover = BoardQuery::Cover(offsets, XY(ax, ay));
            bool fits = true;
            for (size_t i = 0; i < cover.size() && fits; ++i) {
                fits = BoardQuery::InBounds(cover[i], board->size) && BoardQuery::IsFree(*board, cover[i]);
                for (size_t j = 0; j < i && fits; ++j) fits = !(cover[j] == cover[i]);
            }
            if (!fits) continue;
            best = cover;
            bestDistance = distance;
        }
    if (best.empty()) return false;
    for (size_t i = 0; i < n; ++i) {
        rt::GameObject* cell = board->Cell(best[i].posx, best[i].posy);
        overlapGrid[i] = cell ? cell->GetComponent<rt::BoxCollider2D>() : nullptr;
        overlapCube[i] = nullptr;
        if (!overlapGrid[i]) return false;
    }
    return true;
}

void DragScript::SetCellStatus(bool isDropped) {
    std::vector<XY> list;
    std::vector<int> values;
    if (SwitchesOf(GetWorld()).isDropValid && !isDropped) {
        for (size_t i = 0; i < overlapGrid.size(); ++i)
            if (rt::BoxCollider2D* box = overlapGrid[i].Get())
                if (auto* cell = box->Object()->GetComponent<GridCell>()) {
                    list.push_back(XY(cell->posX, cell->posY));
                    const rt::GameObject* held = i < cube.size() ? cube[i].Get() : nullptr;
                    const GamePiece* piece = held ? held->GetComponent<GamePiece>() : nullptr;
                    values.push_back(piece ? piece->value : 0);
                }
    }
    if (GameController* gc = gameController.Get())
        if (Base* board = gc->MyBase()) {
            board->gridHighlightEvent.Invoke(list);
            board->pieceHoverEvent.Invoke(list, values);
        }
}

void DragScript::OnEndDrag(const rt::PointerEvent&) {
    if (!dragging) return;
    dragging = false;
    if (ShowSelfTouch* hand = Hand()) hand->HideHand();
    SetCellStatus(true);
    const bool valid = SwitchesOf(GetWorld()).isDropValid;
    if (valid) {
        std::vector<GridCell*> targets;
        for (const auto& ref : overlapGrid) {
            rt::BoxCollider2D* box = ref.Get();
            targets.push_back(box ? box->Object()->GetComponent<GridCell>() : nullptr);
        }
        PlaceCells(targets);
    }
    SFXController::Play(GetWorld(), valid ? SoundSFX::Drop : SoundSFX::Invalid);
    ResetHolder();
    SwitchesOf(GetWorld()).isDropValid = false;
}

void DragScript::OnCancelDrag(const rt::PointerEvent&) {
    if (!dragging) return;
    dragging = false;
    if (ShowSelfTouch* hand = Hand()) hand->HideHand();
    // Nothing stays lit and nothing counts as a valid place once the gesture is gone.
    SwitchesOf(GetWorld()).isDropValid = false;
    SetCellStatus(true);
    // Switched off mid-gesture (a move is being processed): the piece flies home, and the
    // decks stay locked until whoever switched them off lets go.
    if (IsActiveAndEnabled())
        ResetHolder();
    else
        ReturnToSlot();
}

void DragScript::PlaceCells(const std::vector<GridCell*>& targets) {
    GameController* gc = gameController.Get();
    const std::vector<rt::GameObject*> cells = Object()->Children();
    const bool complete = std::all_of(targets.begin(), targets.end(), [](GridCell* c) { return c != nullptr; });
    RT_CHECK(gc && !cells.empty() && cells.size() == targets.size() && complete,
             "the piece and its board cells do not match; nothing placed");
    // A replay being watched turns its pieces for free, and practice spends its own allowance:
    // the player's rotations are not theirs to spend.
    if (rotationState != RotationState::Default && !gc->Playback() && !gc->Practice())
        if (DealManager* deals = DealManager::Instance(GetWorld()).Get()) deals->RotationCountChanged(-1);
    if (const Deck* deck = Object()->GetComponent<Deck>())
        gc->RecordDrop(static_cast<int>(deck->deckName) - 1, static_cast<int>(rotationState), targets[0]->xy);
    std::vector<XY> list;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (auto* piece = cells[i]->GetComponent<GamePiece>()) piece->DropPiece(targets[i]->Object());
        list.push_back(targets[i]->xy);
    }
    gc->PieceLanded(std::move(list));
}

void DragScript::DropAt(const std::vector<GridCell*>& targets) {
    PlaceCells(targets);
    SFXController::Play(GetWorld(), SoundSFX::Drop);
    ResetHolder();
    SwitchesOf(GetWorld()).isDropValid = false;
}

void DragScript::ResetHolder() {
    if (DeckController* decks = DeckController::Instance(GetWorld()).Get()) decks->MakeActive(nullptr);
    ReturnToSlot();
}

// Moves the holder home without touching the deck channel. An empty holder snaps back and loses
// its rotation; one that still has a piece flies back and keeps it.
void DragScript::ReturnToSlot() {
    rt::GameObject* obj = Object();
    rt::GameObject* slot = firstParent.Get();
    rt::TweenManager& tweens = GetWorld().Tweens();
    if (obj->ChildCount() == 0) {
        tweens.Kill(this);
        // Rotate's turn belongs to the object, not to this component; left running, it would
        // overwrite the zero rotation set below.
        tweens.Kill(obj);
        if (slot) obj->SetParent(slot, true);
        obj->SetLocalScale(1);
        obj->SetLocalPosition({0, 0, 0});
        rotationState = RotationState::Default;
        if (RotationIndicator* indicator = rotationIndicator.Get()) indicator->SetState(false);
        obj->SetLocalRotation(0);
    } else if (slot) {
        tweens.Kill(this);
        const auto from = std::make_shared<rt::Vec3>(obj->WorldPosition());
        const rt::Vec3 to = slot->WorldPosition();
        rt::Ref<rt::GameObject> home(slot);
        // The tween runs a fraction from 0 to 1, and at 0.5 the holder is halfway between its
        // start and the slot. It is owned by this component, so a new drag can stop it in
        // mid-flight.
        tweens
            .Float(
                this, [] { return 0.0f; }, [obj, from, to](float k) { obj->SetWorldPosition(rt::Lerp(*from, to, k)); },
                1, resetTime)
            .OnComplete([obj, home] {
                if (rt::GameObject* s = home.Get()) {
                    // The holder joins the slot only on arrival; until then it stays under the
                    // parent it was dragged in.
                    obj->SetParent(s, true);
                    obj->SetLocalPosition({0, 0, 0});
                }
            });
        const auto fromScale = std::make_shared<rt::Vec3>(obj->LocalScale());
        tweens.Float(
            this, [] { return 0.0f; },
            [obj, fromScale](float k) {
                obj->SetLocalScale(rt::Lerp(*fromScale, {1, 1, 1}, k));
            },
            1, resetTime);
    }
    obj->blocksPointer = true;
}

void DragScript::Rotate() {
    rt::GameObject* obj = Object();
    if (obj->ChildCount() < 2) return;
    DealManager* deals = DealManager::Instance(GetWorld()).Get();
    const GameController* gc = gameController.Get();
    if (gc && gc->Practice()) {
        if (!gc->PracticeTurnAllowed()) return;  // its own allowance is spent; undo gives turns back
    } else if ((!deals || deals->rotationLeft <= 0) && !(gc && gc->Playback())) {
        if (DeckController* decks = DeckController::Instance(GetWorld()).Get()) decks->ShowMessage();
        return;
    }
    rotationState = EnumUtil::Next(rotationState);
    if (RotationIndicator* indicator = rotationIndicator.Get())
        indicator->SetState(rotationState != RotationState::Default);
    const float k = static_cast<float>(static_cast<int>(rotationState));
    rt::TweenManager& tweens = GetWorld().Tweens();
    tweens.Rotate(obj, -90 * k, 0.3f);
    for (rt::GameObject* cell : obj->Children()) tweens.Rotate(cell, 90 * k, 0.3f);
}

void DragScript::OnTap(const rt::PointerEvent&) { Rotate(); }

}  // namespace veltrane
