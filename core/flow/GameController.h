#pragma once
// Runs one game on the game screen: the drop cycle (match passes, merges, the target-value
// check, end-of-cycle scoring), the score and best score, saving after every move, game over.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/flow/BestScores.h"
#include "core/flow/DropState.h"
#include "core/grid/XY.h"
#include "core/replay/ReplayRecorder.h"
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
    /// Seconds between the last move and the game-over panel.
    static constexpr float kGameOverDelay = 2.0f;

    Difficulty difficulty = Difficulty::Easy;
    /// The day of the daily deal being played (on the Normal board); none for an ordinary game.
    std::optional<CalendarDay> daily;
    int32_t totalScore = 0;
    /// What this game has done so far, for the statistics record at game over (counted from
    /// the start of this screen: a resumed game adds what is made after it was resumed).
    int32_t longestCascade = 0;
    int32_t ninesMade = 0;
    int32_t achievementsEarned = 0;
    std::vector<std::vector<XY>> matchLocations;
    bool newHighScore = false;
    bool inGame = false;
    /// One board per difficulty, index = Difficulty value.
    std::vector<rt::Ref<Base>> bases;
    rt::Ref<Base> myBase;
    DropState dropState = DropState::Default;
    rt::Ref<rt::GameObject> elevator;
    int targetValue = 9;
    float retirementTripTime = 0.2f;
    /// The cells of the piece just placed, in the piece's cell order; none before the first drop.
    std::optional<std::vector<XY>> firstDropLocations;
    /// Objects carrying an IScoreDisplay: the current score and the best of the difficulty.
    rt::Ref<rt::GameObject> scorePanel;
    rt::Ref<rt::GameObject> scorePanelBest;
    /// An object carrying an IScoreFeedback (points as they score, cascades, no room); may be none.
    rt::Ref<rt::GameObject> scoreFeedback;
    /// Merge steps of the move in progress (a step: one pass that found equal neighbours).
    int cascadeSteps = 0;
    std::vector<rt::Ref<Deck>> deck;
    rt::TemplatePtr gameOverPanel;
    /// The panel created from gameOverPanel at the end of a game.
    rt::Ref<rt::GameObject> gameOverPanelObject;
    std::string easyPath;
    rt::TemplatePtr achievementPanelTemplate;
    int newAchievement = 0;
    /// The numbered cell of each difficulty, index = Difficulty value.
    std::vector<rt::TemplatePtr> pieceTemplates;
    /// The moves of this game, kept beside the saved game and stored as a replay at game over.
    ReplayRecorder recorder;
    /// The replay of the game just finished ("/replay-….replay"), empty when none was kept.
    std::string lastReplayFile;
    /// The replay this screen plays back (from GameHolder::playback), or none in a real game.
    std::shared_ptr<const Replay> playback;

    // --- game flow ---
    void StartGame();
    rt::Task SetState(DropState nextState, float delay);
    void SetCanDrag();
    void UpdateScore();
    bool CheckGameOver();
    void GameOver();
    rt::Task GameOverDelay();
    void RestartGame();
    void NewAchivement();
    void UpdateScoreFromDB();
    rt::Task SaveScreenshot();

    // --- match passes ---
    void ProcessDrop(std::optional<std::vector<XY>> locations);
    void ProcessMatchLocations(const std::vector<XY>& locations, const std::vector<std::vector<XY>>& matches);

    // --- promotion and scoring ---
    void ResetPromotion();
    rt::Task ProcessNextRound(std::vector<XY> nextRound);
    rt::Task CheckUpgrades();
    void CheckUpgrade();
    void CheckNirvana(rt::GameObject* cell, int x, int y);
    void AltScoreCalculation(GamePiece* piece);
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
    /// A drop the player made (the decks' drag reports it): recorded for the replay.
    void RecordDrop(int deckSlot, int turns, XY firstCell);
    std::string SignedInPlayer();
    int RotationsLeft();
    /// True while a replay is being watched: nothing of the player's is read or written.
    bool Playback() const { return playback != nullptr; }

    // --- helpers ---
    /// A resting piece of `value` in board cell (x, y), as a restored game has it; null off the board.
    GamePiece* CreateBoardPiece(int x, int y, int value);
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
    /// Adds the finished game to the statistics record.
    void RecordStatistics();
    /// The deck seed of a new game: the holder's next seed, the daily deal's, else a fresh one.
    uint64_t NewDeckSeed();
    void SeedDecks(const DeckStream& stream);
    void StartPlayback();
    BestScores bestScores;
};

}  // namespace veltrane
