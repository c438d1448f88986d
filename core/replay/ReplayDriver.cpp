#include "core/replay/ReplayDriver.h"

#include <algorithm>

#include "core/board/Base.h"
#include "core/board/BoardQuery.h"
#include "core/board/GamePiece.h"
#include "core/board/GridCell.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckController.h"
#include "core/deck/DeckLayout.h"
#include "core/deck/DragScript.h"
#include "core/flow/GameController.h"
#include "core/flow/Parameters.h"
#include "runtime/Log.h"
#include "runtime/Math.h"
#include "runtime/Tween.h"
#include "runtime/World.h"

namespace veltrane {

bool ReplayDriver::Finished() const {
    if (failed) return true;
    const GameController* gc = game.Get();
    // After the last move the rules play out the drop; the replay has ended once they wait for
    // a hand again, or the game is over.
    return !replay || !gc ||
           (played >= replay->moves.size() && !busy &&
            (gc->GetDropState() == DropState::GameOver || gc->GetDropState() == DropState::CanDrag));
}

bool ReplayDriver::AnnounceEnd() {
    if (!Finished()) return false;
    if (!endAnnounced) {
        endAnnounced = true;
        ended.Raise();
    }
    return true;
}

void ReplayDriver::Update() {
    if (AnnounceEnd()) return;
    // Frames keep coming while the replay runs: nothing else asks for them between moves.
    RequestFrame();
    GameController* gc = game.Get();
    if (busy || played >= replay->moves.size()) return;
    const DeckController* decks = DeckController::Instance(GetWorld()).Get();
    if (gc->GetDropState() != DropState::CanDrag || !decks || decks->filledDeckCount() == 0) {
        readySince = -1;
        return;
    }
    const double now = GetWorld().Time();
    if (readySince < 0) readySince = now;
    const ReplayMove& m = replay->moves[played];
    const float pause = std::clamp(static_cast<float>(m.millis) / 1000.0f, shortestPause, longestPause);
    if (now - readySince < pause) return;
    busy = true;
    StartCoroutine(PlayMove(m));
}

rt::Task ReplayDriver::PlayMove(ReplayMove m) {
    GameController* gc = game.Get();
    DragScript* drag = m.deck >= 0 && m.deck < 3 ? drags[static_cast<size_t>(m.deck)].Get() : nullptr;
    Deck* deck = drag ? drag->Object()->GetComponent<Deck>() : nullptr;
    Base* board = gc ? gc->MyBase() : nullptr;
    if (!deck || !board || !deck->HasCells()) {
        rt::Log::Error("Replay: move " + std::to_string(played + 1) + " names an empty deck; the replay stops");
        failed = true;
        AnnounceEnd();
        co_return;
    }
    for (int t = 0; t < m.turns && deck->Cells().size() >= 2; ++t) {
        drag->Rotate();
        co_await rt::WaitSeconds(0.32f);
    }
    const std::vector<XY> offsets = DeckLayout::BoardOffsets(deck->pieceType, drag->rotationState);
    if (!BoardQuery::Fits(*board, offsets, XY(m.x, m.y))) {
        rt::Log::Error("Replay: move " + std::to_string(played + 1) + " does not fit; the replay stops");
        failed = true;
        AnnounceEnd();
        co_return;
    }
    std::vector<GridCell*> targets;
    for (const XY& c : BoardQuery::Cover(offsets, XY(m.x, m.y)))
        targets.push_back(board->Cell(c.posx, c.posy)->GetComponent<GridCell>());

    // Lifted out of its slot at the board's size, as a drag holds it, then flown so that its
    // first cell lands on its place.
    rt::GameObject* obj = drag->Object();
    if (DeckController* decks = DeckController::Instance(GetWorld()).Get()) decks->MakeActive(obj);
    GetWorld().Tweens().Kill(deck);
    if (rt::GameObject* slot = drag->firstParent.Get()) obj->SetParent(slot->Parent(), true);
    obj->SetLocalScale(1.0f / Parameters::deckScale(deck->difficulty));
    const rt::Vec3 from = obj->WorldPosition();
    const std::vector<GamePiece*> cells = deck->Cells();
    const rt::Vec3 to = from + (targets[0]->Object()->WorldPosition() - cells.front()->Object()->WorldPosition());
    GetWorld().Tweens().Float(
        this, [] { return 0.0f; }, [obj, from, to](float k) { obj->SetWorldPosition(rt::Lerp(from, to, k)); }, 1,
        flightTime);
    co_await rt::WaitSeconds(flightTime);
    drag->DropAt(targets);
    ++played;
    busy = false;
    readySince = -1;
}

}  // namespace veltrane
