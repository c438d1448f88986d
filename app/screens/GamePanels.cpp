#include "app/screens/GamePanels.h"

#include <cmath>

#include "app/screens/MainMenuScreen.h"
#include "app/screens/OnlinePanels.h"
#include "core/flow/GameController.h"
#include "engagement/rating/RateManager.h"
#include "presentation/Theme.h"
#include "presentation/gameover/GameOverManager.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/kit/Modal.h"
#include "presentation/leaderboard/BestPlayersList.h"
#include "presentation/navigation/BackKeyButton.h"
#include "presentation/navigation/LoadSceneButton.h"
#include "presentation/navigation/RestartButton.h"
#include "presentation/panels/PanelDisplayControl.h"
#include "presentation/replay/WatchReplay.h"
#include "presentation/score/ScoreStar.h"
#include "runtime/World.h"
#include "runtime/ui/Animator.h"
#include "runtime/ui/BackKeyTarget.h"
#include "runtime/ui/Button.h"

namespace veltrane::screens {
namespace {

// Keys of the panels' texts in the text table.
struct Texts {
    const char* gameOver = "game_over";
    const char* finalScore = "final_score";
    const char* newBest = "new_best";
    const char* seeScreenshot = "see_board";
    const char* watchReplay = "watch_replay";
    const char* playAgain = "play_again";
    const char* home = "home";
    const char* topPlayers = "top_players";
    const char* sendLater = "score_sent_later";
    const char* close = "close";
    const char* share = "share";
};

/// A spark of the star's burst: flies out from where it was placed, shrinks and goes.
class Spark : public rt::Component {
protected:
    // Draws a direction over the full turn and a distance from 90 to 220; angle 0 and distance 100
    // give an offset of (100, 0). The target is counted from the present position, so a spark has
    // to be placed before Start runs.
    void Start() override {
        rt::World& w = GetWorld();
        const float angle = Rand().Range(0.0f, 6.2831853f);
        const float dist = Rand().Range(90.0f, 220.0f);
        rt::GameObject* o = Object();
        w.Tweens().MoveLocal(o, o->LocalPosition() + rt::Vec3{std::cos(angle) * dist, std::sin(angle) * dist, 0}, 0.9f);
        // Both tweens last 0.9, so the spark is destroyed as it arrives.
        w.Tweens().Scale(o, 0.1f, 0.9f).OnComplete([o] { o->GetWorld().Destroy(o); });
    }
};

/// Lights the star below it the first time it is shown (the new-best marker).
class LightStarOnShow : public rt::Component {
public:
    rt::Ref<ScoreStar> star;

protected:
    // The badge that carries this is switched off while the window is built, so Start waits until
    // the badge is first activated.
    void Start() override {
        if (auto* s = star.Get()) s->SetAchived(true);
    }
};

rt::GameObject* StarBadge(rt::GameObject* parent, rt::Vec2 at) {
    rt::World& w = parent->GetWorld();
    rt::GameObject* star = w.CreateObject("Star", parent);
    star->SetLocalPosition({at.x, at.y, 0});
    star->SetSize({96, 96});
    // The lit face is the first child.
    rt::GameObject* face = w.CreateObject("Lit", star);
    face->SetSize({96, 96});
    face->AddComponent<rt::Image>(Theme::PieceColor(face->GetWorld(), 9), "star")->raycastTarget = false;
    star->AddComponent<rt::Image>(rt::Color{255, 255, 255, 90}, "star")->raycastTarget = false;
    auto* animator = star->AddComponent<rt::Animator>();
    animator->AddState("Spin", {0.8f, true, [](rt::GameObject& o, float t) {
                                    const bool on = o.GetComponent<rt::Animator>()->GetBool("Rotate");
                                    o.SetLocalRotation(on ? -360.0f * t : 0.0f);
                                }});
    animator->Play("Spin");
    auto* s = star->AddComponent<ScoreStar>();
    s->minParticleCount = 14;
    s->maxParticleCount = 22;
    s->animationClip = "Spin";
    s->myParticle = rt::MakeTemplate("Spark", [](rt::GameObject& o) {
        o.SetSize({18, 18});
        o.blocksPointer = false;
        o.AddComponent<rt::Image>(Theme::PieceColor(o.GetWorld(), 9), "", 9.0f)->raycastTarget = false;
        o.AddComponent<Spark>();
    });
    return star;
}

}  // namespace

// Asks before a running game is given up. New Game restarts directly, while Cancel and the back
// key share one closure that slides the panel away.
rt::TemplatePtr RestartConfirmPanelTemplate() {
    return rt::MakeTemplate("RestartConfirmPanel", [](rt::GameObject& root) {
        kit::MakeModalRoot(root);
        rt::GameObject* window = kit::MakeModalWindow(root, {860, 520}, PanelDirection::Bottom);
        kit::MakeLocalizedLabel(window, "Question", "restart_confirm", Theme::bodySize + 4, &Palette::text, {0, 110},
                                {760, 180}, false);
        rt::GameObject* yes =
            kit::MakeTextButton(window, "NewGame", "new_game", {-195, -120}, {350, 120}, kit::PrimaryButton());
        yes->AddComponent<RestartButton>();  // no confirm panel of its own: it restarts
        rt::GameObject* no =
            kit::MakeTextButton(window, "Cancel", "cancel", {195, -120}, {350, 120}, kit::SecondaryButton());
        // This control and the BackKeyTarget below are fetched, not added, and the target is used
        // without a check, so the two modal calls above have to come first.
        rt::Ref<PanelDisplayControl> slide(root.GetComponent<PanelDisplayControl>());
        auto hide = [slide] {
            if (auto* s = slide.Get()) s->Hide();
        };
        no->GetComponent<rt::Button>()->onClick.AddListener(hide);
        root.GetComponent<rt::BackKeyTarget>()->close = hide;
    });
}

rt::TemplatePtr GameOverPanelTemplate() {
    return rt::MakeTemplate("GameOverPanel", [](rt::GameObject& root) {
        const Texts texts;
        rt::World& w = root.GetWorld();
        kit::MakeModalRoot(root);
        // A kept replay gets a row of its own; without one the window closes up around the rest.
        const GameController* finished = w.FindComponent<GameController>();
        const bool replayKept = finished && !finished->LastReplayFile().empty();
        // The rank line gets a row of its own between the new-best badge and the list: the parts
        // above it rise by `lift`, those below it go down by as much.
        const float lift = 35;
        const float up = replayKept ? 65 : 0, buttonsY = (replayKept ? -545 : -470) - lift;
        rt::GameObject* window =
            kit::MakeModalWindow(root, {900, (replayKept ? 1370.0f : 1240.0f) + 2 * lift}, PanelDirection::Top);

        kit::MakeLocalizedLabel(window, "Title", texts.gameOver, Theme::titleSize, &Palette::text, {0, 500 + up + lift},
                                {800, 120});
        kit::MakeLocalizedLabel(window, "Caption", texts.finalScore, Theme::bodySize, &Palette::textSoft,
                                {0, 390 + up + lift}, {700, 60}, false);
        rt::Text* score = kit::MakeLabel(window, "FinalScore", "0", Theme::titleSize * 1.6f, &Palette::text,
                                         {0, 270 + up + lift}, {760, 170});

        rt::GameObject* best = w.CreateObject("NewBest", window);
        best->SetLocalPosition({0, 150 + up + lift, 0});
        best->SetSize({540, 96});
        rt::Image* badge = best->AddComponent<rt::Image>(rt::Color{}, "", 48.0f);
        badge->raycastTarget = false;
        kit::ApplyPaint(badge, &Palette::accent);
        // The star on the left, the label in the rest: clear of the star (a long word, Arabic's,
        // never runs under it) and of the badge's ends.
        kit::MakeLocalizedLabel(best, "Label", texts.newBest, Theme::bodySize + 4, &Palette::accentText, {42, 0},
                                {376, 76});
        rt::GameObject* star = StarBadge(best, {-206, 2});
        best->AddComponent<LightStarOnShow>()->star = star->GetComponent<ScoreStar>();
        best->SetActive(false);  // shown for a new best only
        // Where the score stands on its board, between the badge and the list; hidden until known.
        rt::Text* rank = kit::MakeLabel(window, "RankLine", "", Theme::captionSize - 4, &Palette::textSoft,
                                        {0, 86 + up}, {760, 44}, false);
        rank->Object()->SetActive(false);

        // The top-players list, filled once the player's own new best has been published.
        kit::MakeBox(window, "TopPlayers", {0, -65 + up - lift}, {780, 270}, &Palette::inset, 32);
        kit::MakeLocalizedLabel(window, "TopPlayersTitle", texts.topPlayers, Theme::captionSize, &Palette::textSoft,
                                {0, 30 + up - lift}, {700, 50}, false);
        BestPlayersList* topPlayers = MakeBestPlayersList(window, {0, -105 + up - lift}, {760, 176}, 58);
        // At the foot of the list, which has no rows then: the new best could not reach its board
        // and goes once the service answers.
        rt::Text* later = kit::MakeLocalizedLabel(window, "SendLater", texts.sendLater, Theme::captionSize - 6,
                                                  &Palette::textSoft, {0, -172 + up - lift}, {740, 40}, false);
        later->Object()->SetActive(false);

        rt::GameObject* see = kit::MakeTextButton(window, "SeeScreenshot", texts.seeScreenshot,
                                                  {-175, -295 + up - lift}, {410, 110}, kit::SecondaryButton());
        rt::GameObject* share = kit::MakeTextButton(window, "ShareScreenshot", texts.share, {210, -295 + up - lift},
                                                    {340, 110}, kit::SecondaryButton());
        kit::MakeIconImage(share, "share", {-128, 0}, 44);
        share->FindChild("Label")->SetLocalPosition({20, 0, 0});
        share->FindChild("Label")->SetSize({216, 90});
        rt::GameObject* again = kit::MakeTextButton(window, "PlayAgain", texts.playAgain, {-200, buttonsY}, {360, 130},
                                                    kit::PrimaryButton());
        again->AddComponent<RestartButton>();
        rt::GameObject* home =
            kit::MakeTextButton(window, "Home", texts.home, {200, buttonsY}, {360, 130}, kit::SecondaryButton());
        home->AddComponent<LoadSceneButton>()->sceneName = kMainMenuScreen;
        home->AddComponent<BackKeyButton>();
        // The game just played, once more, move by move.
        rt::GameObject* watch = kit::MakeTextButton(window, "WatchReplay", texts.watchReplay, {0, -362 - lift},
                                                    {760, 96}, kit::SecondaryButton());
        watch->SetActive(replayKept);
        watch->GetComponent<rt::Button>()->onClick.AddListener([&w] {
            const GameController* game = w.FindComponent<GameController>();
            if (game && !game->LastReplayFile().empty()) WatchReplayFile(w, game->LastReplayFile(), kMainMenuScreen);
        });

        // The full-size screenshot view: over the window, hidden until asked for.
        rt::GameObject* view = w.CreateObject("ScreenshotView", &root);
        view->SetSize({Theme::surfaceWidth * 8, Theme::surfaceHeight * 2});
        kit::ApplyPaint(view->AddComponent<rt::Image>(), &Palette::dim);
        kit::MakeCard(view, "Frame", {0, 60}, {760, 1330}, &Palette::surface, 28);
        rt::GameObject* picture = w.CreateObject("Picture", view);
        picture->SetLocalPosition({0, 60, 0});
        picture->SetSize({720, 1280});
        auto* image = picture->AddComponent<rt::Image>(rt::Color{255, 255, 255, 255}, "", 12.0f);
        // What the picture shows (the game and its score), under the frame, light on the veil.
        rt::Text* where =
            kit::MakeLabel(view, "SavedAs", "", Theme::captionSize, &Palette::surface, {0, -640}, {700, 50}, false);
        rt::GameObject* close =
            kit::MakeTextButton(view, "Close", texts.close, {0, -760}, {360, 120}, kit::PrimaryButton());
        close->AddComponent<BackKeyButton>();

        auto* manager = root.AddComponent<GameOverManager>();
        manager->highScore = score;
        manager->prepareLeaderBoard = [list = rt::Ref<BestPlayersList>(topPlayers)](Difficulty d) {
            if (auto* l = list.Get()) l->PrepareLeaderBoard(d);
        };
        manager->leadersPending = [list = rt::Ref<BestPlayersList>(topPlayers)] {
            if (auto* l = list.Get()) l->ShowWaiting();
        };
        manager->newHighScorePanel = best;
        manager->sendLaterLine = later->Object();
        manager->rankLine = rank;
        manager->screenshotPanel = view;
        manager->imagePanel = image;
        manager->screenshotCaption = where;
        manager->seeButton = see->GetComponent<rt::Button>();
        manager->shareButton = share->GetComponent<rt::Button>();
        manager->shareCard = ShareCardTemplate();
        manager->leadersPrepared = [&world = root.GetWorld()] {
            if (RateManager* rating = RateManager::Instance(world).Get()) rating->RateGame();
        };
        rt::Ref<GameOverManager> ref(manager);
        see->GetComponent<rt::Button>()->onClick.AddListener([ref] {
            if (auto* m = ref.Get()) m->ShowScreenshot();
        });
        close->GetComponent<rt::Button>()->onClick.AddListener([ref] {
            if (auto* m = ref.Get()) m->DismissScreenshot();
        });
        share->GetComponent<rt::Button>()->onClick.AddListener([ref] {
            if (auto* m = ref.Get()) m->ShareScreenShot();
        });
    });
}

}  // namespace veltrane::screens
