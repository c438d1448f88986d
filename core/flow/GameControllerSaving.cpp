// The game controller's saved game: the rules' state is what is saved after every move, and a
// saved game is read into the rules first, then shown.
#include <algorithm>
#include <chrono>
#include <climits>

#include "core/board/Base.h"
#include "core/board/Recycler.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckController.h"
#include "core/flow/BoardRecord.h"
#include "core/flow/DailyCalendar.h"
#include "core/flow/FindInterface.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/flow/IScoreDisplay.h"
#include "core/flow/SavedGameStore.h"
#include "core/practice/PracticeRecord.h"
#include "core/stats/GameCounters.h"
#include "profile/LoginManager.h"
#include "profile/User.h"
#include "rewards/DealManager.h"
#include "runtime/World.h"

namespace veltrane {

Game GameController::BuildGameRecord() {
    Game record = BoardRecord::Capture(game);
    record.bestScore = BestScore();
    return record;
}

void GameController::PrepareGameSave() {
    if (Playback()) return;
    if (Practice()) {
        practice::Save(GetWorld().Data(), practiceGame);
        return;
    }
    // The moves first: a stop between the two leaves them ahead of the saved game, which a resume
    // can match, never behind it.
    recorder.SaveProgress(GetWorld().Data(), SavedGameFile(), game.score, game.stream.Fills());
    SaveGame(BuildGameRecord());
    GameCounters::Save(GetWorld().Data(), SavedGameFile(),
                       {game.score, game.nines, game.longestCascade, game.achievementsEarned});
}

void GameController::SaveGame(const Game& record) {
    if (Playback() || Practice()) return;
    if (SavedGameStore(GetWorld().Data(), Mode()).Save(record) && daily) daily::NoteInProgress(GetWorld(), *daily);
}

std::string GameController::SavedGameFile() { return SavedGameStore(GetWorld().Data(), Mode()).FileName(); }

uint64_t GameController::NewDeckSeed() {
    if (GameHolder* holder = GameHolder::Instance(GetWorld()).Get()) {
        if (holder->nextDeckSeed) {
            const uint64_t seed = *holder->nextDeckSeed;
            holder->nextDeckSeed.reset();
            return seed;
        }
    }
    if (daily) return DailySeed(*daily);
    // Drawing the seed is the one thing the deal takes from the world's random.
    const auto high = static_cast<uint64_t>(Rand().Range(0, INT32_MAX));
    const auto low = static_cast<uint64_t>(Rand().Range(0, INT32_MAX));
    return (high << 33) ^ (low << 2) ^ static_cast<uint64_t>(Rand().Range(0, 4));
}

// Whose game the replay records, and what it may spend on turns: the server holds an uploaded
// replay to both.
std::string GameController::SignedInPlayer() {
    const LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    return login && login->user ? login->user->userId : std::string();
}

int GameController::RotationsLeft() {
    const DealManager* deals = DealManager::Instance(GetWorld()).Get();
    return deals ? deals->rotationLeft : 0;
}

void GameController::LoadGameFromFile() {
    const Game saved = SavedGameStore(GetWorld().Data(), Mode()).Load(BoardSize()).value_or(Game{});
    const bool fresh =
        std::all_of(saved.onBoardValues.begin(), saved.onBoardValues.end(), [](int32_t v) { return v == 0; }) &&
        saved.deck0type < 0 && saved.deck1type < 0 && saved.deck2type < 0;
    std::optional<DeckStream> stream;
    if (fresh) {
        const uint64_t seed = NewDeckSeed();
        recorder.Begin(difficulty, seed, daily, GetWorld().Time());
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        recorder.Bind(SignedInPlayer(), std::chrono::duration_cast<std::chrono::milliseconds>(since).count(),
                      RotationsLeft());
        stream = DeckStream(seed, 0);
    } else {
        stream = recorder.Resume(GetWorld().Data(), SavedGameFile(), difficulty, saved.totalScore, GetWorld().Time());
        recorder.SeeRotations(RotationsLeft());
        // A game whose deal is unknown goes on with a fresh one.
        if (!stream) stream = DeckStream(NewDeckSeed(), 0);
    }
    // The rules' state first: the saved board, decks and score on the deal; then the screen shows it.
    game = rules::GameState{};
    game.difficulty = difficulty;
    game.board.side = BoardSize();
    game.stream = *stream;
    // A deck saved without its shape gets one from the world's random, as the decks always drew it.
    const bool shapeless = (saved.deck0type == -1 && !saved.deck0.empty()) ||
                           (saved.deck1type == -1 && !saved.deck1.empty()) ||
                           (saved.deck2type == -1 && !saved.deck2.empty());
    DeckDraw pick(shapeless ? static_cast<uint64_t>(Rand().Range(0, INT32_MAX)) : 0);
    BoardRecord::ToModel(saved, game, pick);
    // The rotations allowance is the deal manager's: the drag pays for a turn before the drop.
    game.turnsFree = true;
    game.achievements = HeldAchievements();
    // The statistics' counts of the moves already made go on from where they were.
    const std::optional<GameCounters> counters =
        fresh ? std::nullopt : GameCounters::Load(GetWorld().Data(), SavedGameFile(), saved.totalScore);
    game.nines = counters ? counters->nines : 0;
    game.longestCascade = counters ? counters->longestCascade : 0;
    game.achievementsEarned = counters ? counters->achievements : 0;
    BoardRecord::Show(game, myBase.Get(), deck, PieceTemplate());
    DealIfEmpty();

    shownScore = game.score;
    if (IScoreDisplay* s = ScoreDisplay()) s->DisplayValue(game.score);
    bestScores.MergeSaved(GetWorld(), difficulty, saved.bestScore);
    if (IScoreDisplay* b = BestDisplay()) b->DisplayValue(BestScore());

    inGame = true;
    firstDropLocations.reset();
    SetCanDrag();
}

}  // namespace veltrane

namespace veltrane {

void GameController::StartPractice() {
    // No replay is kept of practice: its record is its own, and undo rewrites its moves.
    recorder.Stop();
    std::optional<practice::PracticeGame> resumed = practice::Load(GetWorld().Data(), difficulty);
    practiceGame = resumed ? std::move(*resumed) : practice::PracticeGame(difficulty, NewDeckSeed());
    if (IScoreDisplay* b = BestDisplay()) b->DisplayValue(bestScores.Best(GetWorld(), difficulty));
    ShowPracticeState();
}

void GameController::ShowPracticeState() {
    game = practiceGame.State();
    outcome = rules::MoveOutcome{};
    script = CascadeScript{};
    // The same road as a saved game: the scene is rebuilt from the model's state.
    if (Base* board = myBase.Get()) board->ClearGrid();
    Recycler::Clear(elevator.Get());
    for (const rt::Ref<Deck>& d : deck)
        if (Deck* each = d.Get()) each->Clear();
    BoardRecord::Show(game, myBase.Get(), deck, PieceTemplate());
    shownScore = game.score;
    if (IScoreDisplay* s = ScoreDisplay()) s->DisplayValue(game.score);
    firstDropLocations.reset();
    matchLocations.clear();
    if (game.over) {
        inGame = false;
        dropState = DropState::GameOver;
        if (DeckController* decks = DeckController::Instance(GetWorld()).Get()) decks->MakeActive(Object());
        PrepareGameSave();
        return;
    }
    inGame = true;
    SetCanDrag();
}

bool GameController::Undo() {
    if (!Practice() || !practiceGame.CanUndo()) return false;
    // Only between moves: a move still playing on screen finishes first.
    if (dropState != DropState::CanDrag && dropState != DropState::GameOver) return false;
    if (const DeckController* decks = DeckController::Instance(GetWorld()).Get(); decks && decks->Dealing())
        return false;
    practiceGame.Undo();
    ShowPracticeState();
    return true;
}

}  // namespace veltrane
