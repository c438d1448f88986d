// The game controller's drop cycle: the rules play the drop at once, and the screen shows what
// they did pass by pass, with the game's timings.
#include <algorithm>

#include "core/board/Base.h"
#include "core/board/GamePiece.h"
#include "core/deck/DeckController.h"
#include "core/flow/BoardRecord.h"
#include "core/flow/FindInterface.h"
#include "core/flow/GameController.h"
#include "core/flow/IScoreFeedback.h"
#include "core/rules/ChainScore.h"
#include "profile/User.h"
#include "rewards/DealManager.h"
#include "runtime/Log.h"
#include "runtime/Math.h"
#include "runtime/World.h"
#include "settings/SFXController.h"

namespace veltrane {

void GameController::RecordDrop(int deckSlot, int turns, XY firstCell) {
    AdoptArrangedPosition();
    // The achievements held may have grown elsewhere (another board, a sign-in) since the last move.
    if (!Playback() && !Practice()) game.achievements = HeldAchievements();
    const rules::GameState before = game;
    const rules::Move move{deckSlot, ToCell(firstCell), turns};
    if (Practice()) {
        // The practice game keeps the moves undo plays again; the controller shows its state.
        outcome = practiceGame.Play(move);
        if (outcome.Played()) game = practiceGame.State();
    } else {
        game.Apply(move, outcome);
    }
    if (!outcome.Played()) {
        rt::Log::Error(std::string("GameController: the rules refuse the drop (") +
                       rules::RefusalText(outcome.refused) + "); the board is taken as it stands");
        script = CascadeScript{};
    } else {
        rules::Board dropped = before.board;
        const rules::DeckPiece& piece = before.decks[static_cast<size_t>(deckSlot)];
        for (size_t k = 0; k < outcome.placed.size(); ++k) dropped.Set(outcome.placed[k], piece.values[k]);
        script = CascadeScript::Of(dropped, outcome);
        if (outcome.refilled)
            if (DeckController* decks = DeckController::Instance(GetWorld()).Get()) decks->Deal(outcome.dealt);
    }
    const DealManager* deals = Practice() ? nullptr : DealManager::Instance(GetWorld()).Get();
    recorder.RecordDrop(deckSlot, turns, firstCell, GetWorld().Time(),
                        deals ? std::optional<int>(deals->rotationLeft) : std::nullopt);
    dropPlayed = true;
}

void GameController::PieceLanded(std::vector<XY> cells) {
    // A piece that landed without the rules playing it shows nothing; the board is taken as it is.
    if (!dropPlayed) script = CascadeScript{};
    dropPlayed = false;
    firstDropLocations = std::move(cells);
    dropState = DropState::Dropped;
    GetWorld().RequestFrame();  // the cycle starts in the next Update
}

void GameController::ProcessDrop() {
    if (DeckController* decks = DeckController::Instance(GetWorld()).Get()) decks->MakeActive(Object());
    if (script.passes.empty()) AdoptArrangedPosition();  // a refused drop: nothing to show
    const CascadeScript::Pass* p = pass < script.passes.size() ? &script.passes[pass] : nullptr;
    matchLocations = p ? p->caught : std::vector<std::vector<XY>>{};
    if (p && p->Merges()) {
        for (const CascadeScript::Flight& f : p->flights) SFXController::PlayNumber(GetWorld(), f.value);
        ++cascadeSteps;
        ProcessMatchLocations();
        return;
    }
    UpdateScore();
    StartCoroutine(SetState(DropState::NoPath, settings.retirementTripTime + settings.cycleEndAfterTrip));
}

void GameController::ProcessMatchLocations() {
    Base* board = myBase.Get();
    if (board && pass < script.passes.size()) {
        const std::vector<CascadeScript::Flight>& flights = script.passes[pass].flights;
        rt::World& world = GetWorld();
        // Each examined piece leaves its cell at once, and a copy of it flies to each neighbour
        // it caught; the neighbour shows its new number when the copy lands.
        for (size_t k = 0; k < flights.size();) {
            const XY from = flights[k].from;
            GamePiece* examined = board->GetGamePiece(from.posx, from.posy);
            rt::GameObject* fromCell = board->Cell(from.posx, from.posy);
            if (examined) {
                examined->Object()->SetLocalPosition({2000, 2000, 0});
                examined->Object()->SetLocalRotation(0);
            }
            for (; k < flights.size() && flights[k].from == from; ++k) {
                rt::GameObject* copy = fromCell ? world.Instantiate(PieceTemplate(), fromCell) : nullptr;
                GamePiece* flying = copy ? copy->GetComponent<GamePiece>() : nullptr;
                if (!flying) continue;
                flying->SetValue(flights[k].value);
                flying->CloneToRetire(board->Cell(flights[k].to.posx, flights[k].to.posy), flights[k].arrival);
            }
            // The examined cell is empty from the moment the merge starts.
            if (examined) world.DestroyImmediate(examined->Object());
        }
    }
    StartCoroutine(ProcessNextRound());
    StartCoroutine(CheckUpgrades());
}

rt::Task GameController::ProcessNextRound() {
    co_await rt::WaitSeconds(settings.retirementTripTime + settings.nextPassAfterTrip);
    ++pass;
    ProcessDrop();
}

rt::Task GameController::CheckUpgrades() {
    co_await rt::WaitSeconds(settings.retirementTripTime + settings.nineCheckAfterTrip);
    CheckUpgrade();
}

void GameController::CheckUpgrade() {
    if (pass >= script.passes.size()) return;
    const CascadeScript::Pass& p = script.passes[pass];
    for (size_t k = 0; k < p.nines.size(); ++k) CheckNirvana(p.nines[k], p.nineChains[k]);
}

void GameController::CheckNirvana(XY at, int chain) {
    if (chain >= 0) AltScoreCalculation(chain);
    if (Base* board = myBase.Get()) board->SetNirvana(at.posx, at.posy);
}

void GameController::AltScoreCalculation(int chain) {
    if (chain < 0 || static_cast<size_t>(chain) >= outcome.cascade.chains.size()) return;
    const rules::ScoredChain& scored = outcome.cascade.chains[static_cast<size_t>(chain)];
    // The rules earned these; the player's record keeps them. The panel shows the longest new one.
    User* user = Playback() || Practice() ? nullptr : LocalUser();
    int longestNew = 0;
    for (int run = 0; run < 16 && user; ++run)
        if ((scored.earned & (1u << run)) && user->IsNewAchivement(GetWorld(), difficulty, run)) longestNew = run;
    if (longestNew > 0) {
        newAchievement = longestNew;
        Invoke([this] { NewAchivement(); }, settings.achievementPanelDelay);
    }
    shownScore = rt::SaturatingAdd(shownScore, scored.points);
    Base* board = myBase.Get();
    const GamePiece* piece = board ? board->GetGamePiece(scored.at.x, scored.at.y) : nullptr;
    const rt::GameObject* cell = board ? board->Cell(scored.at.x, scored.at.y) : nullptr;
    const rt::Vec3 where = piece ? piece->Object()->WorldPosition() : cell ? cell->WorldPosition() : rt::Vec3{};
    if (IScoreFeedback* f = Feedback()) f->ShowPoints(scored.points, where, cascadeSteps);
    UpdateScore();
}

int GameController::FilterPromotion(const std::vector<int>& promotion) { return rules::RunFromNine(promotion); }

void GameController::AltProcessPromotion() {
    for (const int chain : script.endChains) AltScoreCalculation(chain);
    script.endChains.clear();
    // The shown score ends where the rules' does.
    if (shownScore != game.score) {
        shownScore = game.score;
        UpdateScore();
    }
}

uint16_t GameController::HeldAchievements() {
    const User* user = LocalUser();
    if (!user) return rules::kAchievementRuns;  // nobody to earn them for
    uint16_t held = 0;
    for (int run = 0; run < 16; ++run)
        if ((rules::kAchievementRuns & (1u << run)) && user->HasAchievement(difficulty, run))
            held = static_cast<uint16_t>(held | (1u << run));
    return held;
}

void GameController::DealIfEmpty() {
    if (!std::all_of(game.decks.begin(), game.decks.end(), [](const rules::DeckPiece& d) { return d.Empty(); })) return;
    // Dealt as they enter the decks: a game saved before then has its decks still to come.
    DeckController* decks = DeckController::Instance(GetWorld()).Get();
    if (!decks) return;
    rt::Ref<GameController> self(this);
    decks->Deal([self] {
        GameController* me = self.Get();
        if (!me) return rules::Decks{};
        me->game.Refill();
        return me->game.decks;
    });
}

void GameController::AdoptArrangedPosition() {
    const DeckController* decks = DeckController::Instance(GetWorld()).Get();
    const bool dealing = decks && decks->Dealing();
    const rules::Board shownBoard = BoardRecord::ShownBoard(myBase.Get(), game.board.side);
    const rules::Decks shownDecks = BoardRecord::ShownDecks(deck);
    const bool boardDiffers = shownBoard != game.board;
    const bool decksDiffer = !dealing && shownDecks != game.decks;
    if (!boardDiffers && !decksDiffer) return;
    rt::Log::Info("GameController: the position on the screen was arranged by hand; the rules take it as it stands");
    game.board = shownBoard;
    if (decksDiffer) game.decks = shownDecks;
    if (!dealing) DealIfEmpty();
    // With the decks still to come, nothing can be said of the end yet.
    const DeckController* after = DeckController::Instance(GetWorld()).Get();
    game.over = !(after && after->Dealing()) && game.NothingFits();
}

GamePiece* GameController::CreateBoardPiece(int x, int y, int value) {
    GamePiece* piece = BoardRecord::PlacePiece(myBase.Get(), x, y, value, PieceTemplate());
    if (piece && game.board.OnBoard({x, y})) game.board.Set({x, y}, value);
    return piece;
}

}  // namespace veltrane
