#include "core/flow/GameController.h"

#include "core/board/Base.h"
#include "core/board/Recycler.h"
#include "core/deck/DeckController.h"
#include "core/flow/DailyCalendar.h"
#include "core/flow/FindInterface.h"
#include "core/flow/GameHolder.h"
#include "core/flow/GameOverShot.h"
#include "core/flow/IAchievementView.h"
#include "core/flow/IGameOverView.h"
#include "core/flow/IScoreDisplay.h"
#include "core/flow/IScoreFeedback.h"
#include "core/flow/Parameters.h"
#include "core/practice/PracticeRecord.h"
#include "core/stats/GameCounters.h"
#include "core/stats/PlayStatistics.h"
#include "profile/leaderboard/OnlineBest.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/World.h"
#include "settings/SFXController.h"

namespace veltrane {

void GameController::Start() {
    const GameMode mode = GameHolder::CurrentMode(GetWorld());
    difficulty = mode.difficulty;
    daily = mode.daily;
    if (GameHolder* holder = GameHolder::Instance(GetWorld()).Get()) {
        playback = holder->playback;
        // A replay watched or a daily held is never practice, whatever was held before.
        practice = holder->practice && !holder->playback && !holder->daily;
    }
    if (daily) bestScores.UseDaily(HighestKnownDailyBest(GetWorld(), *daily));
    settings.retirementTripTime = Parameters::Current(GetWorld()).retirementTripTime;
    settings = settings.Checked();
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
    if (Practice()) {
        StartPractice();
        return;
    }
    UpdateScoreFromDB();
    LoadGameFromFile();
}

void GameController::StartPlayback() {
    // A new game of the replay's deal: no saved game, no best merged, nothing recorded. The
    // replay turns its pieces for free, and earns nothing of the player's.
    recorder.Stop();
    game = rules::GameState{};
    game.difficulty = difficulty;
    game.board.side = BoardSize();
    game.stream = DeckStream(playback->seed, 0);
    game.turnsFree = true;
    game.achievements = rules::kAchievementRuns;
    shownScore = 0;
    if (IScoreDisplay* b = BestDisplay()) b->DisplayValue(bestScores.Best(GetWorld(), difficulty));
    DealIfEmpty();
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
            pass = 0;
            ProcessDrop();
            break;
        case DropState::NoPath:
            dropState = DropState::Default;
            AltProcessPromotion();
            if (IScoreFeedback* f = Feedback(); f && cascadeSteps > 0) f->ShowCascade(cascadeSteps);
            dropState = DropState::CheckGameOver;
            break;
        case DropState::CheckGameOver: {
            const DeckController* decks = DeckController::Instance(GetWorld()).Get();
            if (!decks || decks->Dealing()) break;  // wait for the refill to be shown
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
    AdoptArrangedPosition();
    if (DeckController* decks = DeckController::Instance(GetWorld()).Get()) decks->MakeActive(nullptr);
    dropState = DropState::CanDrag;
    PrepareGameSave();
}

void GameController::UpdateScore() {
    if (IScoreDisplay* s = ScoreDisplay()) s->UpdateScore(shownScore);
    if (!Playback() && !Practice() && bestScores.Raise(GetWorld(), difficulty, shownScore)) {
        newHighScore = true;
        if (IScoreDisplay* b = BestDisplay()) b->UpdateScore(shownScore);
    }
}

void GameController::SetScore(int32_t score) {
    game.score = score;
    shownScore = score;
    if (IScoreDisplay* s = ScoreDisplay()) s->DisplayValue(score);
    UpdateScore();
}

void GameController::GameOver() {
    inGame = false;
    if (Playback()) {
        rt::Log::Info("Replay: the game played back has ended");
        return;
    }
    if (Practice()) {
        // The record stays as it ended, so undo (now or after a restart) goes back into the game;
        // no replay, statistic, best or panel: practice is the player's own.
        rt::Log::Info("Practice: the game is over; undo goes back, restart deals anew");
        PrepareGameSave();
        if (IScoreFeedback* f = Feedback()) f->ShowNoRoom(settings.gameOverDelay);
        Invoke([this] { SFXController::Play(GetWorld(), SoundSFX::Lose); }, settings.gameOverDelay);
        return;
    }
    rt::Log::Info("Game Over...................");
    recorder.SetPlayer(SignedInPlayer());
    lastReplayFile = recorder.Finish(GetWorld().Data(), SavedGameFile(), game.score);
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
    if (IScoreFeedback* f = Feedback()) f->ShowNoRoom(settings.gameOverDelay);
    StartCoroutine(GameOverDelay());
}

rt::Task GameController::GameOverDelay() {
    co_await rt::WaitSeconds(settings.gameOverDelay);
    SFXController::Play(GetWorld(), SoundSFX::Lose);
    StartCoroutine(SaveScreenshot());
}

rt::Task GameController::SaveScreenshot() {
    co_await rt::WaitEndOfFrame();
    rt::World& world = GetWorld();
    easyPath = GameOverShot::Capture(world, difficulty, game.score);
    rt::Log::Info("easyPath is " + easyPath);
    if (newHighScore) bestScores.RecordGameOverBest(world, difficulty, game.score);
    // The picture is the frame drawn at the end of this step: the panel opens in the next one,
    // so the board is captured as it stands, with nothing over it.
    co_await rt::WaitNextFrame();
    rt::GameObject* canvas = world.FindWithTag("Canvas");
    if (gameOverPanel && canvas) {
        gameOverPanelObject = world.Instantiate(gameOverPanel, canvas);
        if (auto* view = FindInterface<IGameOverView>(gameOverPanelObject.Get()))
            view->InitiateGameOver(game.score, newHighScore, easyPath);
    } else {
        rt::Log::Error("SaveScreenshot: no game-over panel or no canvas");
    }
    inGame = false;
}

void GameController::RecordStatistics() {
    FinishedGame finished;
    finished.mode = Mode();
    finished.score = game.score;
    finished.longestCascade = game.longestCascade;
    finished.nines = game.nines;
    finished.achievements = game.achievementsEarned;
    finished.endedAt = static_cast<int64_t>(daily::Now(GetWorld()));
    finished.replay = lastReplayFile;
    PlayStatistics::Record(GetWorld().Data(), finished);
}

void GameController::RestartGame() {
    if (Playback()) return;
    if (Practice()) {
        practice::Forget(GetWorld().Data(), difficulty);
        GetWorld().LoadScreen(GetWorld().ActiveScreenName());
        return;
    }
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

User* GameController::LocalUser() { return bestScores.LocalUser(GetWorld()); }

int32_t GameController::BestScore() { return bestScores.Best(GetWorld(), difficulty); }

Base* GameController::MyBase() const { return myBase.Get(); }

// Prefers the live board's size and falls back to the difficulty's configured size when there is
// no board or its size is still 0.
int GameController::BoardSize() const {
    if (Base* board = myBase.Get(); board && board->size > 0) return board->size;
    return Parameters::baseSize(difficulty);
}

rt::TemplatePtr GameController::PieceTemplate() const {
    const auto index = static_cast<size_t>(difficulty);
    return index < pieceTemplates.size() ? pieceTemplates[index] : nullptr;
}

// These three look the interface up on every call and return null when the panel is unset or
// carries none, so each caller tests the result.
IScoreDisplay* GameController::ScoreDisplay() const { return FindInterface<IScoreDisplay>(scorePanel.Get()); }
IScoreDisplay* GameController::BestDisplay() const { return FindInterface<IScoreDisplay>(scorePanelBest.Get()); }
IScoreFeedback* GameController::Feedback() const { return FindInterface<IScoreFeedback>(scoreFeedback.Get()); }

}  // namespace veltrane
