#include "presentation/practice/PracticePanel.h"

#include "core/board/Base.h"
#include "core/flow/GameController.h"
#include "core/practice/CoachPreview.h"
#include "presentation/board/CascadePreviewView.h"
#include "runtime/Log.h"
#include "runtime/World.h"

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
    hint = plan.First();
    hintAt = gc->PracticeState().Moves().size();
    return true;
}

void PracticePanel::ClearHint() {
    hint.reset();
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
    if (hint && gc->PracticeState().Moves().size() != hintAt) hint.reset();
}

}  // namespace veltrane
