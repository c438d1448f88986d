#include "app/screens/GameScreen.h"

#include <optional>
#include <string>

#include "app/screens/EngagementPanels.h"
#include "app/screens/GamePanels.h"
#include "app/screens/MainMenuScreen.h"
#include "app/screens/Overlays.h"
#include "app/screens/PracticeOverlay.h"
#include "app/screens/ReplayOverlay.h"
#include "core/board/GamePiece.h"
#include "core/board/GridCell.h"
#include "core/flow/DifficultyTextEnabler.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/flow/Parameters.h"
#include "core/flow/ScoreLabel.h"
#include "core/screen/GameScreen.h"
#include "core/screen/LandscapeArrangement.h"
#include "core/screen/ShapeLayout.h"
#include "presentation/Theme.h"
#include "presentation/board/CascadePreviewView.h"
#include "presentation/board/PieceStyle.h"
#include "presentation/board/ValueAid.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/loading/LoadingViewItem.h"
#include "presentation/navigation/BackKeyButton.h"
#include "presentation/navigation/LoadSceneButton.h"
#include "presentation/navigation/RestartButton.h"
#include "presentation/navigation/RotateImage.h"
#include "presentation/navigation/ScreenScaler.h"
#include "presentation/panels/MessagePanel.h"
#include "presentation/panels/RotationLeftDisplay.h"
#include "presentation/panels/SettingsWiring.h"
#include "presentation/score/ScoreFeedback.h"
#include "presentation/score/ScorePanel.h"
#include "presentation/theme/GamePanelBackGround.h"
#include "presentation/theme/ThemedGridCell.h"
#include "presentation/theme/ThemedRotationIndicator.h"
#include "runtime/World.h"
#include "runtime/ui/Animator.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/InterfaceScaler.h"
#include "settings/LocalizationManager.h"
#include "settings/LocalizedText.h"

namespace veltrane::screens {
namespace {

// Keys of the screen's texts in the text table.
struct Texts {
    const char* score = "score";
    const char* best = "best";
};

constexpr float kBoardSide = 672;

/// A practice game is held (a replay watched or a daily held never is one).
bool PracticeHeld(rt::World& world) {
    const GameHolder* holder = GameHolder::Instance(world).Get();
    return holder && holder->practice && !holder->playback && !holder->daily;
}
constexpr float kBarY = 860;
constexpr float kBottomBarY = -800;

/// A template made of another one, then restyled.
rt::TemplatePtr Restyled(const rt::TemplatePtr& base, std::function<void(rt::GameObject&)> style) {
    // The lambda holds its own copy of the base pointer, so a caller may overwrite the field it
    // passed in, as a.particle = Restyled(a.particle, ...) does, and the new template still builds
    // from the old one. The base runs first because the styles look up components that it adds.
    return rt::MakeTemplate(base->name, [base, style = std::move(style)](rt::GameObject& o) {
        base->build(o);
        style(o);
    });
}

/// Turns the plain score object of the rules into an animated score panel with its caption.
void MakeScorePanel(rt::GameObject& o, const char* caption) {
    // Both components go at once, not at a later cleanup, so that the old number is no longer on
    // the object when the card and the new numbers are built.
    if (auto* label = o.GetComponent<ScoreLabel>()) o.GetWorld().DestroyImmediate(label);
    if (auto* text = o.GetComponent<rt::Text>()) o.GetWorld().DestroyImmediate(text);
    const rt::Vec2 size{320, 140};
    o.SetSize(size);
    kit::MakeCard(&o, "Card", {0, 0}, size, &Palette::surface, 32);
    kit::MakeLocalizedLabel(&o, "Caption", caption, Theme::captionSize * 0.8f, &Palette::textSoft, {0, 42}, {260, 40},
                            false)
        ->bold = true;
    rt::GameObject* window = o.GetWorld().CreateObject("Numbers", &o);
    window->SetLocalPosition({0, -14, 0});
    window->SetSize({300, 90});
    // Returns the object and not the Text, since ScorePanel takes objects. The two numbers share
    // one place and size, so they lie exactly on top of each other in the window.
    auto number = [&](const char* name) {
        rt::Text* t = kit::MakeLabel(window, name, "0", Theme::scoreSize * 0.85f, &Palette::text, {0, 0}, {290, 90});
        return t->Object();
    };
    auto* panel = o.AddComponent<ScorePanel>();
    panel->score1 = number("Score1");
    panel->score2 = number("Score2");
    panel->duration = 0.5f;
    // The two vectors differ in x and y, 0 against 1, while z stays 1 in both.
    panel->smallVector = {0, 0, 1};
    panel->largeVector = {1, 1, 1};
}

void Decorate(rt::GameObject& o, ScreenRole role) {
    const Texts texts;
    rt::World& w = o.GetWorld();
    ShapeLayout* shape = ShapeLayout::Of(o);
    auto place = [shape](rt::GameObject* what, rt::Vec2 at, std::optional<rt::Vec2> size = std::nullopt) {
        if (shape) shape->Place(what, at, size);
    };
    if (role == ScreenRole::Canvas) {
        auto* scaler = o.AddComponent<rt::InterfaceScaler>();
        scaler->referenceSize = {Theme::surfaceWidth, Theme::surfaceHeight};
        scaler->matchWidthOrHeight = 1;
        o.AddComponent<ScreenScaler>();
        rt::GameObject* bg = w.CreateObject("Background", &o);
        bg->SetSize({Theme::surfaceWidth * 3, Theme::surfaceHeight * 2});
        // Its own colour by day, the night background by night.
        auto* image = bg->AddComponent<rt::Image>(Theme::Day().background);
        image->raycastTarget = false;
        bg->AddComponent<GamePanelBackGround>(std::string(), Theme::Night().background);
        bg->SetSiblingIndex(0);
        place(bg, {0, 0}, rt::Vec2{Theme::surfaceWidth * 8, Theme::surfaceHeight * 2});  // to the widest window's sides
        auto* loading = o.AddComponent<LoadingViewItem>();
        loading->loadingTemplate = LoadingOverlayTemplate();
        AddEngagementManagers(o);
    } else if (role == ScreenRole::Logo) {
        o.SetSize({150, 150});
        o.AddComponent<rt::Image>(rt::Color{255, 255, 255, 255}, "veltrane_logo")->raycastTarget = false;
    } else if (role == ScreenRole::Score) {
        MakeScorePanel(o, texts.score);
    } else if (role == ScreenRole::BestScore) {
        MakeScorePanel(o, texts.best);
    } else if (role == ScreenRole::Difficulty) {
        o.SetLocalPosition({0, kBarY, 0});
        o.SetSize({360, 70});
        if (auto* t = o.GetComponent<rt::Text>()) {
            // Straight on the background: a colour that reads on it by day and by night.
            kit::ApplyPaint(t, &Palette::backgroundText);
            t->size = Theme::headingSize * 0.7f;
            t->font = "display";
            t->bold = true;
        }
        const GameMode mode = GameHolder::CurrentMode(w);
        if (PracticeHeld(w)) {
            // "Practice 7×7": practice is of a board, not of a difficulty.
            if (auto* word = o.GetComponent<DifficultyTextEnabler>()) word->SetEnabled(false);
            o.SetSize({560, 70});
            const std::string side = std::to_string(Parameters::baseSize(mode.difficulty));
            o.AddComponent<LocalizedText>("practice_title",
                                          std::vector<std::string>{KeptLeftToRight(side + "×" + side)});
        } else if (mode.IsDaily()) {
            // "Daily 2026-12-24": the deal's day, which friends need to play the same decks.
            if (auto* word = o.GetComponent<DifficultyTextEnabler>()) word->SetEnabled(false);
            o.SetSize({560, 70});
            o.AddComponent<LocalizedText>("daily_title",
                                          std::vector<std::string>{KeptLeftToRight(DayKey(*mode.daily))});
        } else {
            // The word of the held difficulty, in whichever language is chosen later too.
            const std::string key = DifficultyTextEnabler::GetDifficultyKey(mode.difficulty);
            if (!key.empty()) o.AddComponent<LocalizedText>(key);
        }
    } else if (role == ScreenRole::DeckSlot) {
        rt::GameObject* well = w.CreateObject("Well", &o);
        well->SetSize({300, 300});
        auto* image = well->AddComponent<rt::Image>(rt::Color{}, "", 44.0f);
        image->raycastTarget = false;
        kit::ApplyPaint(image, &Palette::deckSlot);
        place(well, {0, 0}, rt::Vec2{landscape::kWellSide, landscape::kWellSide});
    } else if (role == ScreenRole::RotationIndicator) {
        o.AddComponent<ThemedRotationIndicator>();
        o.SetLocalPosition({110, 110, 0});
        o.SetSize({44, 44});
        place(&o, {92, 92});
        if (auto* img = o.GetComponent<rt::Image>()) {
            img->sprite = "arrow_rotate";
            img->cornerRadius = 0;
        }
    } else if (role == ScreenRole::Board) {
        o.AddComponent<CascadePreviewView>();
    } else if (role == ScreenRole::Hand) {
        auto* image = o.AddComponent<rt::Image>(rt::Color{}, "hand");
        image->raycastTarget = false;
        kit::ApplyPaint(image, &Palette::backgroundText);
    } else if (role == ScreenRole::GamePanel) {
        // The board's frame, under whichever board is active.
        rt::GameObject* frame = w.CreateObject("BoardFrame", &o);
        frame->SetLocalPosition({0, 80, 0});
        frame->SetSize({kBoardSide + 36, kBoardSide + 36});
        auto* frameImage = frame->AddComponent<rt::Image>(rt::Color{}, "", 40.0f);
        frameImage->raycastTarget = false;
        kit::ApplyPaint(frameImage, &Palette::boardFrame);
        rt::GameObject* first = o.FindChild("BaseEasy");
        frame->SetSiblingIndex(first ? first->SiblingIndex() : 0);
        place(frame, landscape::kBoard);
        rt::GameObject* shadow = w.CreateObject("BoardShadow", &o);
        shadow->SetLocalPosition({0, 70, 0});
        shadow->SetSize({kBoardSide + 36, kBoardSide + 36});
        auto* shadowImage = shadow->AddComponent<rt::Image>(rt::Color{}, "", 40.0f);
        shadowImage->raycastTarget = false;
        kit::ApplyPaint(shadowImage, &Palette::shade);
        shadow->SetSiblingIndex(frame->SiblingIndex());
        place(shadow, {landscape::kBoard.x, landscape::kBoard.y - 10});

        // Top bar: home, the difficulty (placed by the rules' label), the turns left.
        rt::GameObject* home = kit::MakeIconButton(&o, "Home", "home", {-430, kBarY});
        home->AddComponent<LoadSceneButton>()->sceneName = kMainMenuScreen;
        home->AddComponent<BackKeyButton>();
        place(home, {-715, landscape::kTopBarY});
        // The rotations left; its arrow turns while a rotation reward is active.
        RotationLeftDisplay* turns = MakeRotationLeftDisplay(&o, {430, kBarY});
        place(turns->Object(), {715, landscape::kTopBarY});
        if (rt::GameObject* arrow = turns->Object()->FindChild("Arrow")) {
            auto* spin = arrow->AddComponent<rt::Animator>();
            spin->AddState("Spin", {1.2f, true, [](rt::GameObject& a, float t) { a.SetLocalRotation(-360 * t); }});
            spin->Play("Spin");
            arrow->AddComponent<RotateImage>();
        }

        // Bottom bar: restart.
        rt::GameObject* restart = kit::MakeIconButton(&o, "Restart", "restart", {0, kBottomBarY}, 130);
        restart->AddComponent<RestartButton>()->confirmPanel = RestartConfirmPanelTemplate();
        place(restart, {landscape::kSideX, landscape::kBottomBarY});
        // Settings beside it; the developers' rotation controls only with --debug.
        place(MakeSettingsButton(&o, {250, kBottomBarY}, 120), {landscape::kSideX + 200, landscape::kBottomBarY});
        place(MakePanelButton(&o, "Achievements", "trophy", nullptr, AchievementPanelTemplate(), {-250, kBottomBarY},
                              120),
              {landscape::kSideX - 200, landscape::kBottomBarY});
        MakeRotationTestControls(&o, {-330, kBottomBarY - 112});                       // under the achievements button
        place(o.FindChild("RotationTestControls"), {landscape::kBoard.x + 80, -440});  // under the board

        // The points, combos and the last notice, over the board and the flying pieces.
        if (rt::GameObject* canvas = o.Parent()) {
            rt::GameObject* feedback = w.CreateObject("ScoreFeedback", canvas);
            feedback->SetSize(o.Size());
            feedback->blocksPointer = false;
            feedback->AddComponent<ScoreFeedback>();
            if (shape) shape->Enlarge(feedback);  // its words where the game's pieces are
            if (rt::GameObject* elevator = canvas->FindChild("Elevator"))
                feedback->SetSiblingIndex(elevator->SiblingIndex() + 1);
            if (rt::GameObject* controller = w.FindWithTag("GameController"))
                if (auto* gc = controller->GetComponent<GameController>()) gc->scoreFeedback = feedback;
        }
    } else if (role == ScreenRole::Managers) {
        FollowSoundVolume(o);
    }
}

}  // namespace

GameScreenAuthoring GameAuthoring(rt::World& world) {
    GameScreenAuthoring a = GameScreenAuthoring::Defaults();
    const Palette& p = Theme::Current(world);
    a.gridNormal = p.cellEmpty;
    a.gridHighlight = p.cellLit;
    a.rotationActive = p.rotationOn;
    a.rotationInactive = p.rotationOff;
    a.pieceColors.assign(p.piece.begin(), p.piece.end());
    a.particalColor = {p.piece[9], p.piece[4], p.piece[3], p.piece[1], {255, 255, 255, 255}};

    a.particle = Restyled(a.particle, [](rt::GameObject& o) {
        if (auto* img = o.GetComponent<rt::Image>()) img->cornerRadius = o.Size().x / 2;
    });
    const float spacings[3] = {84, 96, 112};
    for (size_t i = 0; i < 3; ++i) {
        const float spacing = spacings[i];
        a.boardCell[i] = Restyled(a.boardCell[i], [spacing, p](rt::GameObject& o) {
            o.SetSize({spacing - 8, spacing - 8});
            if (auto* img = o.GetComponent<rt::Image>()) {
                img->color = p.cellEmpty;
                img->cornerRadius = spacing * Theme::cellCorner;
            }
            if (auto* cell = o.GetComponent<GridCell>()) {
                cell->normalColor = p.cellEmpty;
                cell->hlColor = p.cellLit;
                o.AddComponent<ThemedGridCell>();
            }
        });
        const auto colors = a.pieceColors;
        const auto burst = a.particalColor;
        const rt::TemplatePtr particle = a.particle;
        a.pieceCell[i] = Restyled(a.pieceCell[i], [spacing, colors, burst, particle](rt::GameObject& o) {
            o.SetSize({spacing - 8, spacing - 8});
            if (auto* piece = o.GetComponent<GamePiece>()) {
                piece->valueColors = colors;
                piece->particalColor = burst;
                piece->myParticle = particle;
            }
            if (auto* img = o.GetComponent<rt::Image>()) img->cornerRadius = spacing * Theme::cellCorner;
            rt::World& w = o.GetWorld();
            // A soft highlight on the upper half, under the number.
            rt::GameObject* shine = w.CreateObject("Shine", &o);
            shine->SetLocalPosition({0, spacing * 0.2f, 0});
            shine->SetSize({spacing - 20, (spacing - 8) * 0.42f});
            shine->AddComponent<rt::Image>(rt::Color{255, 255, 255, 46}, "", spacing * 0.14f)->raycastTarget = false;
            shine->SetSiblingIndex(0);
            // The 9's ring.
            rt::GameObject* ring = w.CreateObject("Ring", &o);
            ring->SetSize({spacing - 16, spacing - 16});
            auto* r = ring->AddComponent<rt::Image>(rt::Color{255, 255, 255, 230}, "", spacing * 0.16f);
            r->outline = 4;
            r->raycastTarget = false;
            ring->SetSiblingIndex(1);
            if (auto* t = o.GetComponentInChildren<rt::Text>(true)) {
                t->size = spacing * Theme::numberToCell;
                t->bold = true;
            }
            o.AddComponent<PieceStyle>()->ring = ring;
            o.AddComponent<ValueAid>();  // after PieceStyle: its colours win while the aid is on
        });
    }
    a.gameOverPanel = GameOverPanelTemplate();
    a.achievementPanel = AchievementPanelTemplate();
    a.decorate = Decorate;
    a.messagePanel = MessagePanelTemplate();
    return a;
}

void BuildGameScreenAuthored(rt::World& world) {
    const GameScreen screen = BuildGameScreen(world, GameAuthoring(world));
    if (const GameHolder* holder = GameHolder::Instance(world).Get(); holder && holder->playback)
        AddReplayViewer(world, screen, holder->playback);
    else if (PracticeHeld(world))
        AddPracticePanel(world, screen);
}

}  // namespace veltrane::screens
