/*
 * Builds the menu in one pass under a single canvas, then hands the finished objects to the
 * components that run them. The middle is a loop over the difficulties: each pass makes a button,
 * its caption and a StartLevel that carries the scene and the difficulty. WelcomePanel receives
 * the greeting, the buttons and their heights, so it is filled after the loop. Below that, an icon
 * either gets a panel template or carries a component of its own. Nothing is returned; the objects
 * live in the world passed in.
 */
#include "app/screens/MainMenuScreen.h"

#include <string>

#include "app/screens/EngagementPanels.h"
#include "app/screens/GamePanels.h"
#include "app/screens/HowToScreen.h"
#include "app/screens/OnlinePanels.h"
#include "app/screens/Overlays.h"
#include "core/flow/BestScores.h"
#include "core/flow/DifficultyTextEnabler.h"
#include "core/flow/Parameters.h"
#include "core/types/Difficulty.h"
#include "engagement/rating/RateButton.h"
#include "engagement/sharing/SendInvitationButton.h"
#include "presentation/Theme.h"
#include "presentation/howto/HowToSeen.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Canvas.h"
#include "presentation/kit/Label.h"
#include "presentation/loading/LoadingViewItem.h"
#include "presentation/menu/MenuPanel.h"
#include "presentation/menu/WelcomePanel.h"
#include "presentation/navigation/LoadSceneButton.h"
#include "presentation/navigation/StartLevel.h"
#include "presentation/navigation/VersionText.h"
#include "presentation/panels/InstantiateGO.h"
#include "presentation/panels/SettingsWiring.h"
#include "profile/LoginManager.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane::screens {
namespace {

// Keys of the menu's texts in the text table.
struct Texts {
    const char* title = "game_title";
    const char* tagline = "tagline";
    /// "{0} x {0} board · best {1}": the board's side and the best score.
    const char* boardBest = "board_best";
    const char* greeting = "greeting";
    const char* leaderboard = "leaderboard";
};

}  // namespace

void BuildMainMenuScreen(rt::World& world) {
    const Texts texts;
    rt::GameObject* canvas = kit::MakeCanvas(world);
    MakeSettingsButton(canvas, {430, 860});

    rt::GameObject* logo = world.CreateObject("Logo", canvas);
    logo->SetLocalPosition({0, 600, 0});
    logo->SetSize({220, 220});
    // The logo is only a picture, so it is taken out of pointer hits.
    logo->AddComponent<rt::Image>(rt::Color{255, 255, 255, 255}, "veltrane_logo")->raycastTarget = false;
    // Straight on the background: colours that read on it by day and by night.
    kit::MakeLocalizedLabel(canvas, "Title", texts.title, Theme::titleSize * 1.25f, &Palette::backgroundText, {0, 400},
                            {960, 150});
    rt::Text* greeting = kit::MakeLocalizedLabel(canvas, "Greeting", texts.greeting, Theme::bodySize + 4,
                                                 &Palette::backgroundTextSoft, {0, 300}, {900, 70}, false, {""});
    auto* loading = canvas->AddComponent<LoadingViewItem>();
    loading->loadingTemplate = LoadingOverlayTemplate();
    // Filled by the loop below, in the order of kAllDifficulties.
    std::vector<rt::Ref<rt::GameObject>> playButtons;

    const float rowY[] = {80, -140, -360};
    // A new player's first game starts with the instructions.
    const bool seen = howto::Seen(world.Prefs());
    for (Difficulty d : kAllDifficulties) {
        // The enum value is the index into rowY, so kAllDifficulties may hold only the values 0, 1
        // and 2.
        const int i = static_cast<int>(d);
        const rt::Vec2 at{0, rowY[i]};
        kit::ButtonStyle style = kit::PrimaryButton();
        // Index 0 takes piece 3, index 1 piece 5 and index 2 piece 8. The text colour on the next
        // line repeats the same choice, so change both together or the number colour no longer
        // belongs to its piece.
        style.fill = Theme::PieceColor(i == 0 ? 3 : (i == 1 ? 5 : 8));
        style.text = Theme::NumberColor(i == 0 ? 3 : (i == 1 ? 5 : 8));
        style.textSize = Theme::headingSize;
        rt::GameObject* button = kit::MakeTextButton(canvas, std::string("Start") + DifficultyName(d),
                                                     DifficultyTextEnabler::GetDifficultyKey(d), at, {720, 180}, style);
        // Moves the name up by 18 to leave room for the caption centred at -50. The child is used
        // unchecked, so MakeTextButton has to name its label "Label".
        button->FindChild("Label")->SetLocalPosition({0, 18, 0});
        kit::MakeLocalizedLabel(button, "Caption", texts.boardBest, Theme::captionSize, style.text, {0, -50}, {640, 50},
                                false,
                                {std::to_string(Parameters::baseSize(d)), std::to_string(HighestKnownBest(world, d))});
        auto* start = button->AddComponent<StartLevel>();
        // Chosen once, while the menu is built. Until the instructions are seen, every start
        // button leads to them, and the difficulty is set on the component in either case.
        start->sceneName = seen ? kGameScreen : kHowToScreen;
        start->difficulty = d;
        playButtons.emplace_back(button);
    }
    // The greeting waits for the name; the play buttons slide in to their rows.
    auto* welcome = canvas->AddComponent<WelcomePanel>();
    welcome->displayNameText = greeting;
    welcome->playButtons = playButtons;
    // Entry n must be the height of playButtons[n]. The buttons were added in loop order and the
    // heights are listed by enum value, so the two agree only while kAllDifficulties runs in
    // ascending order.
    welcome->restHeights = {rowY[0], rowY[1], rowY[2]};

    // The maker's other apps are shown on the information panel (its row reads the promotion list).
    canvas->AddComponent<MenuPanel>()->updatePanel = UpdatePanelTemplate();

    // The leaderboard, achievements, rating, invitations and the information page.
    const float iconY = -580;
    // Five icons 120 wide stand 200 apart from -400 to 400, which leaves gaps of 80.
    MakePanelButton(canvas, "Leaderboard", "podium", texts.leaderboard, LeaderboardPanelTemplate(), {-400, iconY}, 120);
    MakePanelButton(canvas, "Achievements", "trophy", "achievements", AchievementPanelTemplate(), {-200, iconY}, 120);
    // No panel template here: the component added to the returned button does the work, and the
    // invite button follows the same pattern.
    MakePanelButton(canvas, "Rate", "star", "rate_us", nullptr, {0, iconY}, 120)->AddComponent<RateButton>();
    MakePanelButton(canvas, "Invite", "share", "invite_friends", nullptr, {200, iconY}, 120)
        ->AddComponent<SendInvitationButton>();
    MakePanelButton(canvas, "Info", "info", "info", InfoPanelTemplate(), {400, iconY}, 120);
    AddEngagementManagers(*canvas);

    rt::GameObject* howTo =
        kit::MakeTextButton(canvas, "HowToPlay", "how_to_play", {0, -785}, {480, 104}, kit::SecondaryButton());
    // Unlike the start buttons, this one names only a scene and passes no difficulty.
    howTo->AddComponent<LoadSceneButton>()->sceneName = kHowToScreen;

    rt::Text* version = kit::MakeLabel(canvas, "Version", "", Theme::captionSize, &Palette::backgroundTextSoft,
                                       {0, -880}, {600, 60}, false);
    version->Object()->AddComponent<VersionText>();
}

}  // namespace veltrane::screens
