#include "presentation/gameover/GameOverManager.h"

#include <ctime>

#include "core/flow/DifficultyTextEnabler.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/flow/Parameters.h"
#include "core/replay/ReplayCodec.h"
#include "core/types/GameMode.h"
#include "presentation/gameover/ShareCard.h"
#include "presentation/leaderboard/RankLine.h"
#include "profile/LoginManager.h"
#include "profile/cloud/Analytics.h"
#include "profile/cloud/CloudServices.h"
#include "profile/leaderboard/OnlineBest.h"
#include "profile/leaderboard/UnsentBestsSender.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/PreferenceStore.h"
#include "runtime/ShareSheet.h"
#include "runtime/World.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizationManager.h"

namespace veltrane {

void GameOverManager::Awake() {
    if (auto* view = screenshotPanel.Get()) view->SetActive(false);
}

void GameOverManager::InitiateGameOver(int score, bool newHighScore, const std::string& path) {
    easyPath = path;
    finalScore = score;
    if (auto* t = highScore.Get()) t->text = std::to_string(score);
    if (auto* marker = newHighScorePanel.Get()) marker->SetActive(newHighScore);
    mDatabase = cloud::DatabaseReference();
    if (auto* line = sendLaterLine.Get()) line->SetActive(false);
    if (auto* line = rankLine.Get()) line->Object()->SetActive(false);
    leadersAsked = false;  // the list is asked once for each filling
    publishStarted.reset();

    LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    if (login && login->user) {
        if (leadersPending) leadersPending();
        if (newHighScore) {
            // A daily's best is the day's own, never the device best of its board.
            if (!GameHolder::CurrentMode(GetWorld()).IsDaily())
                GetWorld().Prefs().SetString(Parameters::DeviceBestScore(GameHolder::CurrentDifficulty(GetWorld())),
                                             std::to_string(score));
            PublishBest(score);
        } else {
            showLeaders = true;
        }
    }
    if (auto* b = seeButton.Get()) b->interactable = !easyPath.empty();
    if (auto* b = shareButton.Get()) b->interactable = !easyPath.empty();
}

void GameOverManager::PublishBest(int score) {
    cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get();
    LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    if (!services || !login || !login->user) {
        showLeaders = true;
        return;
    }
    const cloud::Account& account = *login->user;
    const std::string board = LeaderboardOf(GameHolder::CurrentMode(GetWorld()));
    const cloud::DatabaseReference where = mDatabase.ChildPath(board).Child(account.userId);
    publishStarted = GetWorld().Time();
    rt::Ref<GameOverManager> self(this);
    const std::string replayFile = ReplayFileOfThisGame();
    UnsentBest later{board, score, ScoreTimeText(), replayFile};
    OnlineBest::Publish(
        GetWorld(), where, score, later.scoreTime, ReplayForUpload(GetWorld(), replayFile),
        [&world = GetWorld(), self, later](const cloud::CloudResult<cloud::Nothing>& r) {
            UnsentBestsSender* sender = UnsentBestsSender::Instance(world).Get();
            if (r.Completed()) {
                // The service is back: whatever waited goes now.
                if (sender) sender->ServiceAnswered();
            } else if (OnlineBest::IsRefusal(r.error)) {
                rt::Log::Error("Leaderboard write failed (refused by the board, not sent again): " + r.error);
            } else {
                rt::Log::Error("Leaderboard write failed: " + r.error);
                if (sender) sender->Queue(later);
                if (auto* me = self.Get())
                    if (auto* line = me->sendLaterLine.Get(); line && sender) line->SetActive(true);
            }
            if (auto* me = self.Get()) me->showLeaders = true;
        });
}

std::string GameOverManager::ReplayFileOfThisGame() {
    auto* controller = GetWorld().FindComponent<GameController>();
    return controller ? controller->LastReplayFile() : std::string();
}

std::string GameOverManager::ReplayForUpload(rt::World& world, const std::string& replayFile) {
    const rt::DataFolder& data = world.Data();
    if (replayFile.empty()) return {};
    std::optional<std::string> bytes = data.Read(replayFile, kMaxReplayBytes);
    if (!bytes) {
        rt::Log::Error("Leaderboard: the replay " + replayFile + " could not be read");
        return {};
    }
    // A game begun before the sign-in is the uploading account's: the server takes a replay only
    // from the account it names.
    ReplayDecodeResult decoded = DecodeReplay(*bytes);
    const LoginManager* login = LoginManager::Instance(world).Get();
    if (decoded && decoded.replay->binding && decoded.replay->binding->player.empty() && login && login->user) {
        decoded.replay->binding->player = login->user->userId;
        const std::vector<uint8_t> bound = EncodeReplay(*decoded.replay);
        return std::string(bound.begin(), bound.end());
    }
    return *bytes;
}

void GameOverManager::Update() {
    // A write that hangs does not hold the list back: it is asked after a short wait.
    if (!leadersAsked && publishStarted && GetWorld().Time() >= *publishStarted + publishWait) showLeaders = true;
    if (!showLeaders) return;
    showLeaders = false;
    if (leadersAsked) return;
    leadersAsked = true;
    // Asked with the list, once the own best has had its chance to reach the board.
    if (rankLine) {
        const GameMode mode = GameHolder::CurrentMode(GetWorld());
        ShowRankLine(rankLine, LeaderboardOf(mode), finalScore, mode.IsDaily());
    }
    if (prepareLeaderBoard) prepareLeaderBoard(GameHolder::CurrentDifficulty(GetWorld()));
    if (leadersPrepared) leadersPrepared();
}

void GameOverManager::ShowScreenshot() {
    if (easyPath.empty()) return;
    if (auto* view = screenshotPanel.Get()) {
        view->SetActive(true);
        view->SetAsLastSibling();
    }
    if (auto* img = imagePanel.Get()) img->overrideSprite = imageSource ? imageSource->SpriteFor(easyPath) : "";
    // What the picture is, in the player's words: the game and its score, not the file's name.
    if (auto* caption = screenshotCaption.Get()) caption->text = PictureCaption();
}

std::string GameOverManager::PictureCaption() const {
    const GameMode mode = GameHolder::CurrentMode(GetWorld());
    const std::string game =
        mode.IsDaily() ? FormatText(Localize(GetWorld(), "daily_title"), {KeptLeftToRight(DayKey(*mode.daily))})
                       : Localize(GetWorld(), DifficultyTextEnabler::GetDifficultyKey(mode.difficulty));
    return game + " \u00B7 " + std::to_string(finalScore);
}

void GameOverManager::DismissScreenshot() {
    if (auto* img = imagePanel.Get()) img->overrideSprite.clear();
    if (auto* view = screenshotPanel.Get()) view->SetActive(false);
}

void GameOverManager::ShareScreenShot() {
    cloud::SendAnalyticsEvent(GetWorld(), "ShareScreenShot");
    if (easyPath.empty()) {
        rt::Log::Error("ShareScreenShot: this game has no screenshot");
        return;
    }
    const GameMode mode = GameHolder::CurrentMode(GetWorld());
    // A daily names its deal, so a friend can play the same decks.
    const std::string message = mode.IsDaily() ? "Daily " + DayKey(*mode.daily) + " · " + std::to_string(finalScore) +
                                                     " — I'm playing Veltrane!"
                                               : std::string("I'm playing Veltrane!");
    rt::World& w = GetWorld();
    rt::GameObject* canvas = w.FindWithTag("Canvas");
    if (!shareCard || !canvas) {
        w.ShareSheet().ShareImage(easyPath, message, "");
        return;
    }
    // The board is still under the panel: the panel steps aside and the card dresses the
    // screen for the one frame the picture is taken in.
    rt::GameObject* card = w.Instantiate(shareCard, canvas);
    card->SetAsLastSibling();
    if (rt::GameObject* caption = card->FindChild("Caption"))
        if (auto* text = caption->GetComponent<rt::Text>()) text->text = PictureCaption();
    auto* shot = card->AddComponent<ShareCard>();
    shot->fallback = easyPath;
    shot->message = message;
    const std::string picture = w.Data().FullPath(kSharePictureName);
    w.Data().Remove(kSharePictureName);  // an earlier share's picture is not this game's
    if (w.Platform().CaptureScreenshot(picture)) shot->picture = picture;
    shot->SetAside(*Object());
}

std::string GameOverManager::ScoreTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills this local struct, so no shared static buffer is involved.
    gmtime_r(&now, &utc);
    char buf[64];
    // A UTC time of 15:04:05 ends the text as 03:04:05 PM; the whole is 22 characters, well within
    // the buffer.
    std::strftime(buf, sizeof buf, "%m/%d/%Y %I:%M:%S %p", &utc);
    return buf;
}

}  // namespace veltrane
