#include "app/screens/HowToScreen.h"

#include <string>

#include "app/screens/MainMenuScreen.h"
#include "core/flow/GameHolder.h"
#include "presentation/howto/HowToButton.h"
#include "presentation/howto/HowToCaption.h"
#include "presentation/howto/HowToCaptions.h"
#include "presentation/howto/HowToSeen.h"
#include "presentation/howto/PlayHowTo.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Canvas.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/navigation/BackKeyButton.h"
#include "presentation/navigation/LoadSceneButton.h"
#include "presentation/navigation/StartLevel.h"
#include "presentation/panels/ShowPanelButton.h"
#include "runtime/VideoPlayer.h"
#include "runtime/World.h"
#include "runtime/sdl/AssetPaths.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"

namespace veltrane::screens {
namespace {

// Shared by the rim, the picture and the play button, which keeps all three on one centre.
constexpr float kVideoY = 110;
constexpr rt::Vec2 kVideoBox{648, 1152};  // the film's 9:16

/// The written rules: a numbered disc in the colour of its number, and the rule beside it.
void BuildRules(rt::GameObject* panel) {
    kit::MakeCard(panel, "RulesCard", {0, 90}, {960, 1040}, &Palette::surface, Theme::panelCorner);
    const char* keys[] = {"how_to_step_1", "how_to_step_2", "how_to_step_3", "how_to_step_4", "how_to_step_5"};
    for (int i = 0; i < 5; ++i) {
        const float y = 500 - 205.0f * i;
        const int value = 2 * i + 1;
        rt::GameObject* disc = panel->GetWorld().CreateObject("Step" + std::to_string(i + 1), panel);
        disc->SetLocalPosition({-370, y, 0});
        disc->SetSize({110, 110});
        disc->AddComponent<rt::Image>(Theme::PieceColor(disc->GetWorld(), value), "", 26.0f)->raycastTarget = false;
        kit::MakeLabel(disc, "Number", std::to_string(i + 1), Theme::headingSize,
                       Theme::NumberColor(disc->GetWorld(), value), {0, 0}, {110, 110});
        // Three lines at most in every language.
        rt::Text* rule = kit::MakeLocalizedLabel(panel, "Rule" + std::to_string(i + 1), keys[i], Theme::captionSize + 4,
                                                 &Palette::text, {75, y}, {720, 190}, false);
        rule->alignment = rt::TextAlign::Left;
        rule->fitWidth = false;
    }
}

}  // namespace

std::string HowToVideoPath() {
    const std::string folder = rt::sdl::AssetPaths::Folder("video");
    // Without a folder the bare file name is returned, so the player still gets a non-empty path.
    return folder.empty() ? std::string(howto::kFileName) : folder + "/" + howto::kFileName;
}

void BuildHowToScreen(rt::World& world) {
    howto::MarkSeen(world.Prefs());
    rt::GameObject* root = kit::MakeCanvas(world);
    auto* surface = root->AddComponent<rt::Canvas>();
    surface->backdrop = root->FindChild("Background");

    rt::GameObject* home = kit::MakeIconButton(root, "Home", "home", {-430, 860});
    home->AddComponent<LoadSceneButton>()->sceneName = kMainMenuScreen;
    home->AddComponent<BackKeyButton>();
    kit::MakeLocalizedLabel(root, "Title", "how_to_play_title", Theme::titleSize, &Palette::backgroundText, {0, 860},
                            {700, 130});

    rt::GameObject* instructions = world.CreateObject("InstructionsPanel", root);
    instructions->SetSize({1080, 1920});
    BuildRules(instructions);

    rt::GameObject* videoPanel = world.CreateObject("VideoPanel", root);
    videoPanel->SetSize({1080, 1920});
    // A rim around the picture, open in the middle: the picture shows whichever way the
    // surface draws.
    rt::GameObject* rim = world.CreateObject("VideoRim", videoPanel);
    rim->SetLocalPosition({0, kVideoY, 0});
    rim->SetSize({kVideoBox.x + 24, kVideoBox.y + 24});
    auto* rimImage = rim->AddComponent<rt::Image>(rt::Color{}, "", 30.0f);
    rimImage->outline = 12;
    rimImage->raycastTarget = false;
    kit::ApplyPaint(rimImage, &Palette::surface);

    rt::GameObject* screen = world.CreateObject("VideoScreen", videoPanel);
    screen->SetLocalPosition({0, kVideoY, 0});
    screen->SetSize(kVideoBox);
    screen->SetLayoutFixed(true);
    screen->AddComponent<rt::Image>(rt::Color{0, 0, 0, 0});  // takes the taps on the picture
    auto* player = screen->AddComponent<rt::VideoPlayer>();
    player->path = HowToVideoPath();
    auto* control = screen->AddComponent<PlayHowTo>();
    control->myCanvas = surface;
    control->instructionsPanel = instructions;
    screen->AddComponent<rt::Button>();
    screen->AddComponent<HowToButton>()->target = control;

    // The button and its shadow in one holder, shown and hidden together.
    rt::GameObject* play = world.CreateObject("PlayButton", videoPanel);
    play->SetLocalPosition({0, kVideoY, 0});
    rt::GameObject* face = kit::MakeIconButton(play, "PlayFace", "play", {0, 0}, 200);
    face->AddComponent<HowToButton>()->target = control;
    control->playButton = play;

    rt::Text* caption = kit::MakeLocalizedLabel(videoPanel, "Caption", "drag_hint", Theme::bodySize,
                                                &Palette::backgroundText, {0, -560}, {960, 120}, false);
    caption->fitWidth = false;
    caption->Object()->AddComponent<HowToCaption>()->video = player;

    rt::GameObject* back =
        kit::MakeTextButton(videoPanel, "BackToRules", "back", {0, -760}, {520, 130}, kit::SecondaryButton());
    auto* hide = back->AddComponent<HowToButton>();
    hide->target = control;
    hide->action = HowToButton::Action::HideVideoPanel;
    hide->panel = videoPanel;
    back->AddComponent<BackKeyButton>();
    videoPanel->AddComponent<VideoPanelOpening>()->target = control;
    videoPanel->SetActive(false);

    rt::GameObject* watch =
        kit::MakeTextButton(instructions, "WatchVideo", "how_to_video", {0, -580}, {640, 150}, kit::PrimaryButton());
    watch->AddComponent<ShowPanelButton>()->panel = videoPanel;
    rt::GameObject* start =
        kit::MakeTextButton(instructions, "Play", "play", {0, -770}, {520, 130}, kit::SecondaryButton());
    auto* level = start->AddComponent<StartLevel>();
    level->sceneName = kGameScreen;
    if (GameHolder* holder = GameHolder::Instance(world).Get()) {
        level->difficulty = holder->difficulty;
        level->daily = holder->daily.has_value();  // the daily entry goes on to the daily
        level->practice = holder->practice;
    }
}

}  // namespace veltrane::screens
