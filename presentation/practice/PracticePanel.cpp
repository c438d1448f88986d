#include "presentation/practice/PracticePanel.h"

#include "core/board/Base.h"
#include "core/flow/GameController.h"
#include "core/practice/CoachPreview.h"
#include "presentation/Theme.h"
#include "presentation/board/CascadePreviewView.h"
#include "presentation/kit/Label.h"
#include "presentation/panels/RotationLeftDisplay.h"
#include "runtime/Log.h"
#include "runtime/World.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace veltrane {

bool PracticePanel::Undo() {
    GameController* gc = game.Get();
    if (!gc || !gc->Undo()) return false;
    ClearHint();
    return true;
}

bool PracticePanel::ShowCoach() {
    GameController* gc = game.Get();
    Base* board = gc ? gc->MyBase() : nullptr;
    if (!board || gc->GetDropState() != DropState::CanDrag) return false;
    if (!coach) coach = std::make_unique<coach::Coach>();
    const coach::CoachPlan plan = gc->PracticeState().Advice(*coach);
    if (!plan.found) {
        rt::Log::Info("Coach: no move fits the decks in hand");
        return false;
    }
    const practice::HoverCells cells = practice::CoachHover(gc->State(), plan.First());
    if (cells.cells.empty()) return false;
    board->gridHighlightEvent.Invoke(cells.cells);
    if (auto* preview = board->Object()->GetComponent<CascadePreviewView>())
        preview->Preview(cells.cells, cells.values);
    ShowGhost(cells.cells, cells.values);
    hint = plan.First();
    hintAt = gc->PracticeState().Moves().size();
    return true;
}

void PracticePanel::Start() {
    // A piece picked up takes the hint's place.
    if (GameController* gc = game.Get())
        if (Base* board = gc->MyBase())
            hover = board->pieceHoverEvent.Subscribe([this](const std::vector<XY>&, const std::vector<int>&) {
                if (hint) {
                    hint.reset();
                    ClearGhost();
                }
            });
}

void PracticePanel::OnDestroy() { ClearGhost(); }

void PracticePanel::ShowGhost(const std::vector<XY>& cells, const std::vector<int>& values) {
    ClearGhost();
    GameController* gc = game.Get();
    Base* board = gc ? gc->MyBase() : nullptr;
    if (!board) return;
    rt::GameObject* b = board->Object();
    rt::World& w = GetWorld();
    // Beside the board, laid out as it is (its own children are its cells).
    rt::GameObject* layer = w.CreateObject("CoachHint", b->Parent());
    layer->blocksPointer = false;
    layer->SetLayoutFixed(b->LayoutFixed());
    layer->SetLocalPosition(b->LocalPosition());
    layer->SetLocalScale(b->LocalScale());
    layer->SetSiblingIndex(b->SiblingIndex() + 1);
    ghost = layer;
    for (size_t k = 0; k < cells.size() && k < values.size(); ++k) {
        const rt::GameObject* cell = board->Cell(cells[k].posx, cells[k].posy);
        if (!cell) continue;
        const float side = cell->Size().x;
        rt::GameObject* o = w.CreateObject("Ghost" + std::to_string(k), layer);
        o->SetLocalPosition(cell->LocalPosition());
        o->SetSize({side, side});
        rt::Color fill = Theme::PieceColor(w, values[k]);
        fill.a = 150;
        auto* image = o->AddComponent<rt::Image>(fill, "", side * Theme::cellCorner);
        image->raycastTarget = false;
        rt::Text* number = kit::MakeLabel(o, "Number", std::to_string(values[k]), side * Theme::numberToCell,
                                          Theme::NumberColor(w, values[k]), {0, 0}, {side, side});
        number->bold = true;
    }
}

void PracticePanel::ClearGhost() {
    if (rt::GameObject* g = ghost.Get()) GetWorld().Destroy(g);
    ghost = rt::Ref<rt::GameObject>();
}

void PracticePanel::ClearHint() {
    hint.reset();
    ClearGhost();
    // The board was rebuilt or moved on: the lit cells and the preview go with the hint.
    if (GameController* gc = game.Get())
        if (Base* board = gc->MyBase()) {
            board->gridHighlightEvent.Invoke({});
            board->pieceHoverEvent.Invoke({}, {});
        }
}

void PracticePanel::Update() {
    const GameController* gc = game.Get();
    if (!gc) return;
    const DropState state = gc->GetDropState();
    const bool between = state == DropState::CanDrag || state == DropState::GameOver;
    if (rt::Button* b = undoButton.Get()) b->interactable = between && gc->PracticeState().CanUndo();
    if (rt::Button* b = coachButton.Get()) b->interactable = state == DropState::CanDrag;
    // The turns are the practice game's: spent by its turned moves, given back by undo.
    if (RotationLeftDisplay* r = rotations.Get(); r && r->myCount != gc->State().rotationsLeft)
        r->RotationChanged(gc->State().rotationsLeft);
    if (hint && gc->PracticeState().Moves().size() != hintAt) {
        hint.reset();
        ClearGhost();
    }
}

}  // namespace veltrane
