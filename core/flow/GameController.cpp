#include "core/flow/GameController.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "core/board/Base.h"
#include "core/board/BoardQuery.h"
#include "core/board/GamePiece.h"
#include "core/board/Recycler.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckController.h"
#include "core/flow/BoardRecord.h"
#include "core/flow/DailyCalendar.h"
#include "core/flow/FindInterface.h"
#include "core/flow/GameHolder.h"
#include "core/flow/GameOverShot.h"
#include "core/flow/IAchievementView.h"
#include "core/flow/IGameOverView.h"
#include "core/flow/IScoreDisplay.h"
#include "core/flow/IScoreFeedback.h"
#include "core/flow/MatchPass.h"
#include "core/flow/Parameters.h"
#include "core/flow/Promotion.h"
#include "core/flow/SavedGameStore.h"
#include "core/grid/PieceHelper.h"
#include "core/stats/GameCounters.h"
#include "core/stats/PlayStatistics.h"
#include "profile/LoginManager.h"
#include "profile/User.h"
#include "profile/leaderboard/OnlineBest.h"
#include "rewards/DealManager.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/Math.h"
#include "runtime/World.h"
#include "settings/SFXController.h"

namespace veltrane {

// ---------------------------------------------------------------- game flow

void GameController::Start() {
    const GameMode mode = GameHolder::CurrentMode(GetWorld());
    difficulty = mode.difficulty;
    daily = mode.daily;
    if (GameHolder* holder = GameHolder::Instance(GetWorld()).Get()) playback = holder->playback;
    if (daily) bestScores.UseDaily(HighestKnownDailyBest(GetWorld(), *daily));
    targetValue = Parameters::Current(GetWorld()).targetValue;
    retirementTripTime = Parameters::Current(GetWorld()).retirementTripTime;
    StartGame();
}

void GameController::StartGame() {
    if (Playback()) difficulty = playback->difficulty;  // the replay's board, whatever the menu chose
    const auto index = static_cast<size_t>(difficulty);
    for (size_t i = 0; i < bases.size(); ++i)
        if (Base* b = bases[i].Get()) b->Object()->SetActive(i == index);
    myBase = index < bases.size() ? bases[index] : rt::Ref<Base>();
    if (Base* board = myBase.Get())
        board->ClearGrid();
    else
        rt::Log::Error("GameController: no board for difficulty " + std::string(DifficultyName(difficulty)));
    Recycler::Clear(elevator.Get());
    newHighScore = false;
    inGame = false;
    if (IScoreDisplay* s = ScoreDisplay()) s->DisplayValue(0);
    if (Playback()) {
        StartPlayback();
        return;
    }
    UpdateScoreFromDB();
    LoadGameFromFile();
}

void GameController::StartPlayback() {
    // A new game of the replay's deal: no saved game, no best merged, nothing recorded.
    recorder.Stop();
    totalScore = 0;
    if (IScoreDisplay* b = BestDisplay()) b->DisplayValue(bestScores.Best(GetWorld(), difficulty));
    SeedDecks(DeckStream(playback->seed, 0));
    inGame = true;
    firstDropLocations.reset();
    SetCanDrag();
}

void GameController::Update() {
    if (!inGame) return;
    // The states that move on in a later Update keep the frames coming until they do.
    if (dropState == DropState::Dropped || dropState == DropState::NoPath || dropState == DropState::CheckGameOver)
        GetWorld().RequestFrame();
    switch (dropState) {
        case DropState::Dropped:
            dropState = DropState::Default;
            cascadeSteps = 0;
            ResetPromotion();
            ProcessDrop(firstDropLocations);
            break;
        case DropState::NoPath:
            dropState = DropState::Default;
            AltProcessPromotion();
            if (IScoreFeedback* f = Feedback(); f && cascadeSteps > 0) f->ShowCascade(cascadeSteps);
            dropState = DropState::CheckGameOver;
            break;
        case DropState::CheckGameOver: {
            DeckController* decks = DeckController::Instance(GetWorld()).Get();
            if (!decks || decks->filledDeckCount() == 0) break;  // wait for the refill
            dropState = DropState::Default;
            if (CheckGameOver()) {
                dropState = DropState::GameOver;
                GameOver();
            } else {
                SetCanDrag();
            }
            break;
        }
        default: break;
    }
}

rt::Task GameController::SetState(DropState nextState, float delay) {
    co_await rt::WaitSeconds(delay);
    dropState = nextState;
    RequestFrame();  // the next Update moves the cycle on
}

void GameController::SetCanDrag() {
    if (DeckController* decks = DeckController::Instance(GetWorld()).Get()) decks->deckActiveEvent.Invoke(nullptr);
    dropState = DropState::CanDrag;
    PrepareGameSave();
}

void GameController::UpdateScore() {
    if (IScoreDisplay* s = ScoreDisplay()) s->UpdateScore(totalScore);
    if (!Playback() && bestScores.Raise(GetWorld(), difficulty, totalScore)) {
        newHighScore = true;
        if (IScoreDisplay* b = BestDisplay()) b->UpdateScore(totalScore);
    }
}

bool GameController::CheckGameOver() {
    Base* board = myBase.Get();
    if (!board) return true;
    const int count = std::min<int>(Parameters::Current(GetWorld()).deckCount, static_cast<int>(deck.size()));
    for (int i = 0; i < count; ++i) {
        Deck* d = deck[static_cast<size_t>(i)].Get();
        // The unrotated shape, whatever turn the deck piece shows.
        if (d && d->HasCells() && BoardQuery::FitsAnywhere(*board, PieceHelper::PieceTemplate(d->pieceType)))
            return false;
    }
    return true;
}

void GameController::GameOver() {
    inGame = false;
    if (Playback()) {
        rt::Log::Info("Replay: the game played back has ended");
        return;
    }
    rt::Log::Info("Game Over...................");
    recorder.SetPlayer(SignedInPlayer());
    lastReplayFile = recorder.Finish(GetWorld().Data(), SavedGameFile(), totalScore);
    RecordStatistics();
    GameCounters::Remove(GetWorld().Data(), SavedGameFile());
    Game empty;
    empty.bestScore = BestScore();
    if (daily) {
        // The day's deal is over: its best lives in the statistics record, and the next daily
        // played is today's.
        GetWorld().Data().Remove(SavedGameFileOf(Mode()));
        daily::NoteEnded(GetWorld(), *daily);
    } else {
        SaveGame(empty);
    }
    if (IScoreFeedback* f = Feedback()) f->ShowNoRoom(kGameOverDelay);
    StartCoroutine(GameOverDelay());
}

rt::Task GameController::GameOverDelay() {
    co_await rt::WaitSeconds(kGameOverDelay);
    SFXController::Play(GetWorld(), SoundSFX::Lose);
    StartCoroutine(SaveScreenshot());
}

rt::Task GameController::SaveScreenshot() {
    co_await rt::WaitEndOfFrame();
    rt::World& world = GetWorld();
    easyPath = GameOverShot::Capture(world, difficulty, totalScore);
    rt::Log::Info("easyPath is " + easyPath);
    if (newHighScore) bestScores.RecordGameOverBest(world, difficulty, totalScore);
    // The picture is the frame drawn at the end of this step: the panel opens in the next one,
    // so the board is captured as it stands, with nothing over it.
    co_await rt::WaitNextFrame();
    rt::GameObject* canvas = world.FindWithTag("Canvas");
    if (gameOverPanel && canvas) {
        gameOverPanelObject = world.Instantiate(gameOverPanel, canvas);
        if (auto* view = FindInterface<IGameOverView>(gameOverPanelObject.Get()))
            view->InitiateGameOver(totalScore, newHighScore, easyPath);
    } else {
        rt::Log::Error("SaveScreenshot: no game-over panel or no canvas");
    }
    inGame = false;
}

void GameController::RecordStatistics() {
    FinishedGame finished;
    finished.mode = Mode();
    finished.score = totalScore;
    finished.longestCascade = longestCascade;
    finished.nines = ninesMade;
    finished.achievements = achievementsEarned;
    finished.endedAt = static_cast<int64_t>(daily::Now(GetWorld()));
    finished.replay = lastReplayFile;
    PlayStatistics::Record(GetWorld().Data(), finished);
}

void GameController::RestartGame() {
    if (Playback()) return;
    Game empty;
    empty.bestScore = BestScore();
    SaveGame(empty);
    GetWorld().LoadScreen(GetWorld().ActiveScreenName());
}

void GameController::NewAchivement() {
    SFXController::Play(GetWorld(), SoundSFX::Achieved);
    rt::GameObject* canvas = GetWorld().FindWithTag("Canvas");
    if (!achievementPanelTemplate || !canvas) return;
    rt::GameObject* panel = GetWorld().Instantiate(achievementPanelTemplate, canvas);
    if (auto* view = FindInterface<IAchievementView>(panel)) view->ShowNewAchivement(newAchievement);
}

void GameController::UpdateScoreFromDB() {
    const int32_t best = bestScores.BestOrNew(GetWorld(), difficulty);
    if (IScoreDisplay* b = BestDisplay()) b->DisplayValue(best);
    // A daily's best is the day's own; the difficulty's online best says nothing about it.
    if (daily) return;
    rt::Ref<GameController> self(this);
    OnlineBest::Merge(GetWorld(), difficulty, Parameters::LeaderboardName(difficulty), [self](int merged) {
        if (GameController* me = self.Get(); me && !me->newHighScore)
            if (IScoreDisplay* b = me->BestDisplay()) b->DisplayValue(merged);
    });
}

// ---------------------------------------------------------------- match passes

void GameController::ProcessDrop(std::optional<std::vector<XY>> locations) {
    if (DeckController* decks = DeckController::Instance(GetWorld()).Get()) decks->deckActiveEvent.Invoke(Object());
    matchLocations.clear();
    Base* board = myBase.Get();
    const int matchCount = locations && board
                               ? MatchPass::Mark(*board, *locations, matchLocations,
                                                 [&w = GetWorld()](int n) { SFXController::PlayNumber(w, n); })
                               : 0;
    if (matchCount > 0) {
        ++cascadeSteps;
        longestCascade = std::max<int32_t>(longestCascade, cascadeSteps);
        ProcessMatchLocations(*locations, matchLocations);
        return;
    }
    UpdateScore();
    StartCoroutine(SetState(DropState::NoPath, retirementTripTime + 0.2f));
}

void GameController::ProcessMatchLocations(const std::vector<XY>& locations,
                                           const std::vector<std::vector<XY>>& matches) {
    Base* board = myBase.Get();
    std::vector<XY> nextRound =
        board ? MatchPass::Merge(*board, locations, matches, PieceTemplate()) : std::vector<XY>{};
    StartCoroutine(ProcessNextRound(std::move(nextRound)));
    StartCoroutine(CheckUpgrades());
}

// ---------------------------------------------------------------- promotion and scoring

void GameController::ResetPromotion() {
    if (Base* board = myBase.Get()) Promotion::Reset(*board);
}

rt::Task GameController::ProcessNextRound(std::vector<XY> nextRound) {
    co_await rt::WaitSeconds(retirementTripTime + 0.1f);
    ProcessDrop(std::move(nextRound));
}

rt::Task GameController::CheckUpgrades() {
    co_await rt::WaitSeconds(retirementTripTime + 0.05f);
    CheckUpgrade();
}

void GameController::CheckUpgrade() {
    Base* board = myBase.Get();
    if (!board) return;
    for (int y = 0; y < board->size; ++y)
        for (int x = 0; x < board->size; ++x) CheckNirvana(board->Cell(x, y), x, y);
}

void GameController::CheckNirvana(rt::GameObject* cell, int x, int y) {
    if (!cell || cell->ChildCount() == 0) return;
    GamePiece* piece = cell->Child(0)->GetComponent<GamePiece>();
    if (!piece || piece->value != targetValue) return;
    AltScoreCalculation(piece);
    ++ninesMade;
    myBase->SetNirvana(x, y);
}

void GameController::AltScoreCalculation(GamePiece* piece) {
    const Promotion::Points points = Promotion::Score(*piece->promotion);
    if (points.counts) {
        // A climb to 9 contains every shorter climb to 9 (6-7-8-9 holds 7-8-9): each of them
        // is earned with it; the panel shows the longest new one.
        User* user = Playback() ? nullptr : LocalUser();
        int longestNew = 0;
        for (const int run : Parameters::Current(GetWorld()).achievements) {
            if (!user || run > points.run || !user->IsNewAchivement(GetWorld(), difficulty, run)) continue;
            ++achievementsEarned;
            longestNew = std::max(longestNew, run);
        }
        if (longestNew > 0) {
            newAchievement = longestNew;
            Invoke([this] { NewAchivement(); }, 2.0f);
        }
        totalScore = rt::SaturatingAdd(totalScore, points.score);
        if (IScoreFeedback* f = Feedback()) f->ShowPoints(points.score, piece->Object()->WorldPosition(), cascadeSteps);
    }
    piece->promotion = std::make_shared<std::vector<int>>();
    UpdateScore();
}

int GameController::FilterPromotion(const std::vector<int>& promotion) { return Promotion::FilterPromotion(promotion); }

void GameController::AltProcessPromotion() {
    Base* board = myBase.Get();
    if (!board) return;
    for (int y = 0; y < board->size; ++y)
        for (int x = 0; x < board->size; ++x)
            if (GamePiece* p = board->GetGamePiece(x, y)) AltScoreCalculation(p);
}

// ---------------------------------------------------------------- saved game

Game GameController::BuildGameRecord() {
    Game game = BoardRecord::Capture(myBase.Get(), BoardSize(), deck);
    game.totalScore = totalScore;
    game.bestScore = BestScore();
    return game;
}

void GameController::PrepareGameSave() {
    if (Playback()) return;
    // The moves first: a stop between the two leaves them ahead of the saved game, which a resume
    // can match, never behind it.
    const DeckController* decks = DeckController::Instance(GetWorld()).Get();
    recorder.SaveProgress(GetWorld().Data(), SavedGameFile(), totalScore, decks ? decks->stream.Fills() : 0);
    SaveGame(BuildGameRecord());
    GameCounters::Save(GetWorld().Data(), SavedGameFile(), {totalScore, ninesMade, longestCascade, achievementsEarned});
}

void GameController::SaveGame(const Game& game) {
    if (Playback()) return;
    if (SavedGameStore(GetWorld().Data(), Mode()).Save(game) && daily) daily::NoteInProgress(GetWorld(), *daily);
}

std::string GameController::SavedGameFile() { return SavedGameStore(GetWorld().Data(), Mode()).FileName(); }

void GameController::RecordDrop(int deckSlot, int turns, XY firstCell) {
    const DealManager* deals = DealManager::Instance(GetWorld()).Get();
    recorder.RecordDrop(deckSlot, turns, firstCell, GetWorld().Time(),
                        deals ? std::optional<int>(deals->rotationLeft) : std::nullopt);
}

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

void GameController::SeedDecks(const DeckStream& stream) {
    if (DeckController* decks = DeckController::Instance(GetWorld()).Get()) decks->stream = stream;
}

void GameController::LoadGameFromFile() {
    const Game game = SavedGameStore(GetWorld().Data(), Mode()).Load(BoardSize()).value_or(Game{});
    const bool fresh =
        std::all_of(game.onBoardValues.begin(), game.onBoardValues.end(), [](int32_t v) { return v == 0; }) &&
        game.deck0type < 0 && game.deck1type < 0 && game.deck2type < 0;
    std::optional<DeckStream> stream;
    // The statistics' counts of the moves already made go on from where they were.
    const std::optional<GameCounters> counters =
        fresh ? std::nullopt : GameCounters::Load(GetWorld().Data(), SavedGameFile(), game.totalScore);
    ninesMade = counters ? counters->nines : 0;
    longestCascade = counters ? counters->longestCascade : 0;
    achievementsEarned = counters ? counters->achievements : 0;
    if (fresh) {
        const uint64_t seed = NewDeckSeed();
        recorder.Begin(difficulty, seed, daily, GetWorld().Time());
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        recorder.Bind(SignedInPlayer(), std::chrono::duration_cast<std::chrono::milliseconds>(since).count(),
                      RotationsLeft());
        stream = DeckStream(seed, 0);
    } else {
        stream = recorder.Resume(GetWorld().Data(), SavedGameFile(), difficulty, game.totalScore, GetWorld().Time());
        recorder.SeeRotations(RotationsLeft());
        // A game whose deal is unknown goes on with a fresh one.
        if (!stream) stream = DeckStream(NewDeckSeed(), 0);
    }
    SeedDecks(*stream);
    BoardRecord::Restore(game, myBase.Get(), BoardSize(), deck, PieceTemplate());
    totalScore = game.totalScore;
    if (IScoreDisplay* s = ScoreDisplay()) s->DisplayValue(totalScore);
    bestScores.MergeSaved(GetWorld(), difficulty, game.bestScore);
    if (IScoreDisplay* b = BestDisplay()) b->DisplayValue(BestScore());

    inGame = true;
    firstDropLocations.reset();
    SetCanDrag();
}

// ---------------------------------------------------------------- helpers

GamePiece* GameController::CreateBoardPiece(int x, int y, int value) {
    return BoardRecord::PlacePiece(myBase.Get(), x, y, value, PieceTemplate());
}

User* GameController::LocalUser() { return bestScores.LocalUser(GetWorld()); }

int32_t GameController::BestScore() { return bestScores.Best(GetWorld(), difficulty); }

int GameController::BoardSize() const {
    if (Base* board = myBase.Get(); board && board->size > 0) return board->size;
    return Parameters::baseSize(difficulty);
}

rt::TemplatePtr GameController::PieceTemplate() const {
    const auto index = static_cast<size_t>(difficulty);
    return index < pieceTemplates.size() ? pieceTemplates[index] : nullptr;
}

IScoreDisplay* GameController::ScoreDisplay() const { return FindInterface<IScoreDisplay>(scorePanel.Get()); }
IScoreDisplay* GameController::BestDisplay() const { return FindInterface<IScoreDisplay>(scorePanelBest.Get()); }
IScoreFeedback* GameController::Feedback() const { return FindInterface<IScoreFeedback>(scoreFeedback.Get()); }

}  // namespace veltrane
