#pragma once
// Runs one game on the game screen. The rules (core/rules) play every move; the controller
// shows what they did, step by step with the game's timings (the match passes and merges, the
// 9s that leave, the points of each list, the refill, game over), keeps the score shown and the
// best score, and saves the rules' state after every move.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/flow/BestScores.h"
#include "core/flow/CascadeScript.h"
#include "core/flow/DropState.h"
#include "core/flow/GameControllerSettings.h"
#include "core/grid/XY.h"
#include "core/practice/PracticeGame.h"
#include "core/replay/ReplayRecorder.h"
#include "core/rules/GameState.h"
#include "core/save/Game.h"
#include "core/types/GameMode.h"
#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"

namespace veltrane {

class Base;
class Deck;
class GamePiece;
class IScoreDisplay;
class IScoreFeedback;
class User;

class GameController : public rt::Component {
public:
    // --- what the screen's authoring wires in ---
    /// One board per difficulty, index = Difficulty value.
    std::vector<rt::Ref<Base>> bases;
    /// The flight layer: copies of merging pieces and 9s on their way out fly in it.
    rt::Ref<rt::GameObject> elevator;
    /// Objects carrying an IScoreDisplay: the current score and the best of the difficulty.
    rt::Ref<rt::GameObject> scorePanel;
    rt::Ref<rt::GameObject> scorePanelBest;
    /// An object carrying an IScoreFeedback (points as they score, cascades, no room); may be none.
    rt::Ref<rt::GameObject> scoreFeedback;
    std::vector<rt::Ref<Deck>> deck;
    rt::TemplatePtr gameOverPanel;
    rt::TemplatePtr achievementPanelTemplate;
    /// The numbered cell of each difficulty, index = Difficulty value.
    std::vector<rt::TemplatePtr> pieceTemplates;
    GameControllerSettings settings;

    // --- game flow ---
    void StartGame();
    rt::Task SetState(DropState nextState, float delay);
    void SetCanDrag();
    void UpdateScore();
    bool CheckGameOver() const { return game.over; }
    void GameOver();
    rt::Task GameOverDelay();
    void RestartGame();
    void NewAchivement();
    /// Shows the panel of the achievement of this run.
    void NewAchivement(int run) {
        newAchievement = run;
        NewAchivement();
    }
    void UpdateScoreFromDB();
    rt::Task SaveScreenshot();

    // --- the drop cycle, shown from what the rules did ---
    /// A drop the player made (the decks' drag reports it before the piece lands): the rules
    /// play it, and it is recorded for the replay.
    void RecordDrop(int deckSlot, int turns, XY firstCell);
    /// The dropped piece's cells have landed on these board cells: the cycle starts next Update.
    void PieceLanded(std::vector<XY> cells);
    void ProcessDrop();
    void ProcessMatchLocations();
    rt::Task ProcessNextRound();
    rt::Task CheckUpgrades();
    void CheckUpgrade();
    void CheckNirvana(XY at, int chain);
    /// Shows the points of the move's scored list `chain` and the achievements it earned.
    void AltScoreCalculation(int chain);
    static int FilterPromotion(const std::vector<int>& promotion);
    void AltProcessPromotion();

    // --- saved game ---
    /// The record of the game in progress.
    Game BuildGameRecord();
    void PrepareGameSave();
    void SaveGame(const Game& game);
    void LoadGameFromFile();
    /// The saved game's file of this game (the moves so far are kept beside it).
    std::string SavedGameFile();
    std::string SignedInPlayer();
    int RotationsLeft();

    // --- a position arranged by hand (tools, tests) ---
    /// A resting piece of `value` in board cell (x, y); null off the board.
    GamePiece* CreateBoardPiece(int x, int y, int value);
    /// The score the arranged position starts from.
    void SetScore(int32_t score);
    /// A game set up by hand did not come from its deal: no replay is kept of it.
    void StopRecording() { recorder.Stop(); }

    // --- what the screen reads ---
    /// The rules' state of the game in progress.
    const rules::GameState& State() const { return game; }
    DropState GetDropState() const { return dropState; }
    /// The game's score (the rules'); the score shown catches up as the cycle plays.
    int32_t TotalScore() const { return game.score; }
    /// The statistics' counts of this game (a resumed game goes on from its saved counts).
    int32_t NinesMade() const { return game.nines; }
    int32_t LongestCascade() const { return game.longestCascade; }
    int32_t AchievementsEarned() const { return game.achievementsEarned; }
    Difficulty GetDifficulty() const { return difficulty; }
    Base* MyBase() const;
    /// The pass on screen: for each examined cell, the neighbours it caught.
    const std::vector<std::vector<XY>>& MatchLocations() const { return matchLocations; }
    /// The cells of the piece just placed, in the piece's cell order; none before the first drop.
    const std::optional<std::vector<XY>>& FirstDropLocations() const { return firstDropLocations; }
    bool NewHighScore() const { return newHighScore; }
    bool InGame() const { return inGame; }
    /// The longest achievement the last panel showed.
    int NewAchievement() const { return newAchievement; }
    rt::GameObject* GameOverPanelObject() const { return gameOverPanelObject.Get(); }
    const std::string& EasyPath() const { return easyPath; }
    /// The replay of the game just finished ("/replay-….replay"), empty when none was kept.
    const std::string& LastReplayFile() const { return lastReplayFile; }
    void SetLastReplayFile(std::string file) { lastReplayFile = std::move(file); }
    const ReplayRecorder& Recorder() const { return recorder; }
    /// True while a replay is being watched: nothing of the player's is read or written.
    bool Playback() const { return playback != nullptr; }
    /// True in a practice game: it keeps its own saved game and reaches no leaderboard,
    /// statistic or achievement; its turns come from its own allowance.
    bool Practice() const { return practice; }
    /// The practice game being played (its moves, for undo and the coach).
    const practice::PracticeGame& PracticeState() const { return practiceGame; }
    /// Takes the last move of a practice game back and shows the game as it was before it;
    /// false outside practice, with no move to take back, or while a move is still on screen.
    bool Undo();
    /// Practice: a turn of a piece is allowed (the practice game's allowance is not spent).
    bool PracticeTurnAllowed() const { return practice && (game.turnsFree || game.rotationsLeft > 0); }
    /// The local user record (the signed-in manager's, else one kept by this controller).
    User* LocalUser();
    /// The best score of this difficulty in the local user record (0 when missing).
    int32_t BestScore();
    int BoardSize() const;
    GameMode Mode() const { return daily ? DailyMode(*daily) : OrdinaryMode(difficulty); }

protected:
    void Start() override;
    void Update() override;

private:
    IScoreDisplay* ScoreDisplay() const;
    IScoreDisplay* BestDisplay() const;
    IScoreFeedback* Feedback() const;
    /// The numbered cell of the current difficulty, or none.
    rt::TemplatePtr PieceTemplate() const;
    void RecordStatistics();
    /// The deck seed of a new game: the holder's next seed, the daily deal's, else a fresh one.
    uint64_t NewDeckSeed();
    void StartPlayback();
    /// A practice game: the board's practice record resumed, or a new deal.
    void StartPractice();
    /// Shows the practice game's state as a loaded game is shown: the board and decks rebuilt.
    void ShowPracticeState();
    /// The achievements of this difficulty the player holds, as the rules count them.
    uint16_t HeldAchievements();
    /// Deals the next pieces when every deck is empty; the decks show them shortly.
    void DealIfEmpty();
    /// A position arranged on the screen by hand, unlike the rules' one, becomes the rules'.
    void AdoptArrangedPosition();

    Difficulty difficulty = Difficulty::Easy;
    /// The day of the daily deal being played (on the Normal board); none for an ordinary game.
    std::optional<CalendarDay> daily;
    /// The rules' state: the one truth of the game in progress.
    rules::GameState game;
    /// What the last move did, and the same cut into the passes the screen shows.
    rules::MoveOutcome outcome;
    CascadeScript script;
    size_t pass = 0;
    /// The rules played the drop whose piece is landing.
    bool dropPlayed = false;
    int32_t shownScore = 0;
    std::vector<std::vector<XY>> matchLocations;
    std::optional<std::vector<XY>> firstDropLocations;
    /// Merge steps of the move on screen (a step: one pass that found equal neighbours).
    int cascadeSteps = 0;
    bool newHighScore = false;
    bool inGame = false;
    rt::Ref<Base> myBase;
    DropState dropState = DropState::Default;
    int newAchievement = 0;
    /// The panel created from gameOverPanel at the end of a game.
    rt::Ref<rt::GameObject> gameOverPanelObject;
    std::string easyPath;
    /// The moves of this game, kept beside the saved game and stored as a replay at game over.
    ReplayRecorder recorder;
    std::string lastReplayFile;
    /// The replay this screen plays back (from GameHolder::playback), or none in a real game.
    std::shared_ptr<const Replay> playback;
    bool practice = false;
    practice::PracticeGame practiceGame;
    BestScores bestScores;
};

}  // namespace veltrane
