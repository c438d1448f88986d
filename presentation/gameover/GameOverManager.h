#pragma once
// The game-over panel: the final score, the new-best marker, the full-size screenshot view,
// and the top-players list, refreshed once the player's own new best has been published.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/flow/IGameOverView.h"
#include "core/types/Difficulty.h"
#include "presentation/gameover/ScreenshotSource.h"
#include "profile/cloud/DatabaseReference.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace rt {
class DataFolder;
}

namespace veltrane {

class GameOverManager : public rt::Component, public IGameOverView {
public:
    /// Asks the top-players list to prepare the leaderboard of a difficulty; none until the
    /// list exists.
    std::function<void(Difficulty)> prepareLeaderBoard;
    /// Shows the final score of the game.
    rt::Ref<rt::Text> highScore;
    /// Shown only when the game set a new best score.
    rt::Ref<rt::GameObject> newHighScorePanel;
    cloud::DatabaseReference mDatabase;
    /// Refresh the top-players list on the next frame.
    bool showLeaders = false;
    /// Seconds the list waits for the own score's write before it is asked all the same.
    double publishWait = 3;
    /// The full-size screenshot view (hidden at first) and its picture area.
    rt::Ref<rt::GameObject> screenshotPanel;
    rt::Ref<rt::Image> imagePanel;
    /// Optional: names the saved file in the screenshot view.
    rt::Ref<rt::Text> screenshotCaption;
    /// This game's screenshot file; empty when there is none.
    std::string easyPath;
    /// Dresses the game screen as the shared picture (its text "Caption" gets the game and
    /// the score); without it the plain screenshot is shared.
    rt::TemplatePtr shareCard;
    /// The shared picture's file in the data folder.
    static constexpr const char* kSharePictureName = "/sharePicture.png";
    /// The final score of the game.
    int finalScore = 0;
    rt::Ref<rt::Button> seeButton;
    /// Shares this game's screenshot; usable only when there is one.
    rt::Ref<rt::Button> shareButton;
    /// Runs each time the top-players list is prepared (the rating prompt counts from then).
    std::function<void()> leadersPrepared;
    /// Optional: "your score will be sent later", shown when the new best could not reach its board.
    rt::Ref<rt::GameObject> sendLaterLine;
    /// Optional: where this game's score stands on its board, once the service has said.
    rt::Ref<rt::Text> rankLine;
    /// Shows the top-players list as loading while the player's own score is written.
    std::function<void()> leadersPending;
    std::shared_ptr<IScreenshotSource> imageSource = std::make_shared<FileScreenshotSource>();

    /// Fills the panel; called once, right after the panel is created.
    void InitiateGameOver(int score, bool newHighScore, const std::string& easyPath) override;
    void ShowScreenshot();
    /// "Hard · 1250", "Daily 2027-01-02 · 980": the caption under the board's picture.
    std::string PictureCaption() const;
    void DismissScreenshot();
    /// Counts the share and hands the screenshot to the share sheet.
    void ShareScreenShot();

    /// The bytes a best uploads as its replay: the kept file, bound to the signed-in account when
    /// the game began before the sign-in; empty (and a log line) when it cannot be read.
    static std::string ReplayForUpload(rt::World& world, const std::string& replayFile);

    /// The time text of a leaderboard record: UTC, month/day/year and a 12-hour clock.
    static std::string ScoreTimeText();

protected:
    void Awake() override;
    void Update() override;

private:
    void PublishBest(int score);
    /// The replay file of the game that just ended (empty when none was kept).
    std::string ReplayFileOfThisGame();
    /// When the own score's write began; none when none is on its way.
    std::optional<double> publishStarted;
    /// The list is asked once per filling of the panel, by the write's end or by the wait's.
    bool leadersAsked = false;
};

}  // namespace veltrane
