#include "app/screens/MainMenuScreen.h"

#include <string>

#include "app/screens/EngagementPanels.h"
#include "app/screens/GamePanels.h"
#include "app/screens/HowToScreen.h"
#include "app/screens/OnlinePanels.h"
#include "app/screens/Overlays.h"
#include "app/screens/StatisticsPanel.h"
#include "core/flow/BestScores.h"
#include "core/flow/DailyCalendar.h"
#include "core/flow/DifficultyTextEnabler.h"
#include "core/flow/Parameters.h"
#include "core/stats/DailyStreak.h"
#include "core/types/Difficulty.h"
#include "engagement/rating/RateButton.h"
#include "engagement/sharing/SendInvitationButton.h"
#include "engagement/sharing/ShareDailyButton.h"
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
#include "settings/LocalizationManager.h"
#include "settings/LocalizedText.h"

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
    /// "Daily {0}": the day of the deal.
    const char* daily = "daily_title";
    /// "best today {0}  ·  all-time {1}".
    const char* dailyBest = "daily_best";
    /// "streak {0}  ·  best {1}": days in a row with a daily, and the most ever.
    const char* dailyStreak = "daily_streak";
    const char* statistics = "statistics";
};

}  // namespace

void BuildMainMenuScreen(rt::World& world) {
    const Texts texts;
    rt::GameObject* canvas = kit::MakeCanvas(world);
    MakeSettingsButton(canvas, {430, 860});

    rt::GameObject* logo = world.CreateObject("Logo", canvas);
    logo->SetLocalPosition({0, 600, 0});
    logo->SetSize({220, 220});
    logo->AddComponent<rt::Image>(rt::Color{255, 255, 255, 255}, "veltrane_logo")->raycastTarget = false;
    // Straight on the background: colours that read on it by day and by night.
    kit::MakeLocalizedLabel(canvas, "Title", texts.title, Theme::titleSize * 1.25f, &Palette::backgroundText, {0, 400},
                            {960, 150});
    rt::Text* greeting = kit::MakeLocalizedLabel(canvas, "Greeting", texts.greeting, Theme::bodySize + 4,
                                                 &Palette::backgroundTextSoft, {0, 300}, {900, 70}, false, {""});
    auto* loading = canvas->AddComponent<LoadingViewItem>();
    loading->loadingTemplate = LoadingOverlayTemplate();
    std::vector<rt::Ref<rt::GameObject>> playButtons;

    const float rowY[] = {110, -70, -250, -430};
    // A new player's first game starts with the instructions.
    const bool seen = howto::Seen(world.Prefs());
    for (Difficulty d : kAllDifficulties) {
        const int i = static_cast<int>(d);
        const rt::Vec2 at{0, rowY[i]};
        kit::ButtonStyle style = kit::PrimaryButton();
        style.fill = Theme::PieceColor(world, i == 0 ? 3 : (i == 1 ? 5 : 8));
        style.text = Theme::NumberColor(world, i == 0 ? 3 : (i == 1 ? 5 : 8));
        style.textSize = Theme::headingSize;
        rt::GameObject* button = kit::MakeTextButton(canvas, std::string("Start") + DifficultyName(d),
                                                     DifficultyTextEnabler::GetDifficultyKey(d), at, {720, 164}, style);
        button->FindChild("Label")->SetLocalPosition({0, 18, 0});
        kit::MakeLocalizedLabel(button, "Caption", texts.boardBest, Theme::captionSize, style.text, {0, -50}, {640, 50},
                                false,
                                {std::to_string(Parameters::baseSize(d)), std::to_string(HighestKnownBest(world, d))});
        auto* start = button->AddComponent<StartLevel>();
        start->sceneName = seen ? kGameScreen : kHowToScreen;
        start->difficulty = d;
        // Practice on this board: undo and the coach, its own saved game, no board or statistic.
        button->FindChild("Label")->SetLocalPosition({-40, 18, 0});
        button->FindChild("Caption")->SetLocalPosition({-40, -50, 0});
        rt::GameObject* practiceChip =
            kit::MakeIconButton(button, std::string("Practice") + DifficultyName(d), "practice", {300, 0}, 84);
        auto* practice = practiceChip->AddComponent<StartLevel>();
        practice->sceneName = kGameScreen;
        practice->difficulty = d;
        practice->practice = true;
        playButtons.emplace_back(button);
    }
    // The daily deal: the same decks for every player today, played on the Normal board, in the
    // gold of a 9. An earlier day's daily still in progress is offered until it is finished.
    {
        const CalendarDay day = daily::DayToPlay(world);
        const StreakFigures streak = DailyStreak::Load(world.Data()).Figures(daily::Today(world));
        kit::ButtonStyle style = kit::PrimaryButton();
        style.fill = Theme::PieceColor(world, 9);
        style.text = Theme::NumberColor(world, 9);
        style.textSize = Theme::bodySize;
        rt::GameObject* button =
            kit::MakeTextButton(canvas, "StartDaily", texts.daily, {0, rowY[3]}, {720, 140}, style);
        button->FindChild("Label")->GetComponent<LocalizedText>()->SetArgs({KeptLeftToRight(DayKey(day))});
        button->FindChild("Label")->SetLocalPosition({-40, 30, 0});
        kit::MakeLocalizedLabel(
            button, "Caption", texts.dailyBest, Theme::captionSize * 0.8f, style.text, {-40, -12}, {600, 34}, false,
            {std::to_string(HighestKnownDailyBest(world, day)), std::to_string(AllTimeDailyBest(world))});
        kit::MakeLocalizedLabel(button, "Streak", texts.dailyStreak, Theme::captionSize * 0.8f, style.text, {-40, -44},
                                {600, 34}, false, {std::to_string(streak.current), std::to_string(streak.best)});
        auto* start = button->AddComponent<StartLevel>();
        start->sceneName = seen ? kGameScreen : kHowToScreen;
        start->daily = true;
        // Shares the day, so friends can play the same deal.
        rt::GameObject* share = kit::MakeIconButton(button, "ShareDaily", "share", {300, 0}, 84);
        auto* shareDaily = share->AddComponent<ShareDailyButton>();
        shareDaily->day = day;
        shareDaily->streak = streak.current;
        playButtons.emplace_back(button);
    }
    // The greeting waits for the name; the play buttons slide in to their rows.
    auto* welcome = canvas->AddComponent<WelcomePanel>();
    welcome->displayNameText = greeting;
    welcome->playButtons = playButtons;
    welcome->restHeights = {rowY[0], rowY[1], rowY[2], rowY[3]};
    welcome->slideSeconds = {0.5f, 0.6f, 0.7f, 0.8f};

    // The maker's other apps are shown on the information panel (its row reads the promotion list).
    canvas->AddComponent<MenuPanel>()->updatePanel = UpdatePanelTemplate();

    // The leaderboard, achievements, rating, invitations and the information page: two rows of
    // three, so every caption has a third of the width for its words in every language.
    const float rowsY[] = {-560, -765};
    const float colX[] = {-340, 0, 340};
    MakePanelButton(canvas, "Leaderboard", "podium", texts.leaderboard, LeaderboardPanelTemplate(), {colX[0], rowsY[0]},
                    110);
    MakePanelButton(canvas, "Rate", "star", "rate_us", nullptr, {colX[1], rowsY[0]}, 110)->AddComponent<RateButton>();
    MakePanelButton(canvas, "Info", "info", "info", InfoPanelTemplate(), {colX[2], rowsY[0]}, 110);
    MakePanelButton(canvas, "Achievements", "trophy", "achievements", AchievementPanelTemplate(), {colX[0], rowsY[1]},
                    110);
    MakePanelButton(canvas, "Statistics", "chart", texts.statistics, StatisticsPanelTemplate(), {colX[1], rowsY[1]},
                    110);
    MakePanelButton(canvas, "Invite", "share", "invite_friends", nullptr, {colX[2], rowsY[1]}, 110)
        ->AddComponent<SendInvitationButton>();
    AddEngagementManagers(*canvas);

    // The instructions again, at the top beside the settings, clear of the round buttons.
    kit::ButtonStyle howToStyle = kit::SecondaryButton();
    howToStyle.textSize = Theme::captionSize;
    rt::GameObject* howTo = kit::MakeTextButton(canvas, "HowToPlay", "how_to_play", {-300, 860}, {420, 96}, howToStyle);
    howTo->AddComponent<LoadSceneButton>()->sceneName = kHowToScreen;

    rt::Text* version = kit::MakeLabel(canvas, "Version", "", Theme::captionSize * 0.8f, &Palette::backgroundTextSoft,
                                       {0, -918}, {600, 44}, false);
    version->Object()->AddComponent<VersionText>();
}

}  // namespace veltrane::screens
