// Writes screenshots of the real screens, drawn off-screen by the game's renderer: the game
// screen by day and by night, the main menu and the settings panel in Arabic and in Russian,
// the game-over panel in Turkish and Ukrainian, the instructions and a picture of the
// how-to-play video, the cascade preview (and a few more panels), for checking the look, the glyphs and the
// layout by eye.
//   veltrane-screenshots OUTPUT_FOLDER
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/screens/EngagementPanels.h"
#include "app/screens/GamePanels.h"
#include "app/screens/HowToScreen.h"
#include "app/screens/OnlinePanels.h"
#include "app/screens/Overlays.h"
#include "app/screens/Screens.h"
#include "app/screens/StatisticsPanel.h"
#include "core/board/Base.h"
#include "core/board/BoardQuery.h"
#include "core/board/GridCell.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckLayout.h"
#include "core/deck/DragScript.h"
#include "core/flow/DailyCalendar.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/replay/ReplayFiles.h"
#include "core/stats/PlayStatistics.h"
#include "presentation/Theme.h"
#include "presentation/achievements/MyAchievementsPanel.h"
#include "presentation/gameover/GameOverManager.h"
#include "presentation/menu/UpdateNotice.h"
#include "presentation/panels/MessagePanel.h"
#include "presentation/panels/SettingsPanel.h"
#include "presentation/panels/SettingsWiring.h"
#include "presentation/replay/WatchReplay.h"
#include "presentation/score/ScoreFeedback.h"
#include "presentation/score/ScorePanel.h"
#include "presentation/stats/StatisticsPanel.h"
#include "profile/LoginManager.h"
#include "profile/promotion/PromotionController.h"
#include "rewards/DealManager.h"
#include "rewards/ads/HouseAdService.h"
#include "runtime/ShareSheet.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/sdl/FilmPlatform.h"
#include "runtime/sdl/OffscreenRenderer.h"
#include "runtime/ui/Button.h"
#include "settings/CascadePreview.h"
#include "settings/ColourAid.h"
#include "settings/LocalizationManager.h"
#include "settings/SettingsHolder.h"

namespace {

using namespace veltrane;

constexpr std::time_t kShotMoment = 1798113600;  // 2026-12-24 12:00 UTC
constexpr CalendarDay kShotDay{2026, 12, 24};

struct Shooter {
    rt::TestWorld tw;
    rt::sdl::OffscreenRenderer out{720, 1280};
    std::string folder;
    int failures = 0;

    void Shot(const std::string& name) {
        out.Render(tw.world());
        const std::string path = folder + "/" + name + ".png";
        if (out.SavePng(path)) {
            std::printf("wrote %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    void Load(const char* screen) {
        tw->LoadScreen(screen);
        tw.Advance(2.5);  // decks filled, panels slid in, counters settled
    }
    /// Every value on the board (in two diagonals, so no two equal cells touch).
    void ShowAllValues() {
        auto* gc = tw->FindWithTag("GameController")->GetComponent<GameController>();
        for (int v = 1; v <= 9; ++v)
            gc->CreateBoardPiece((v - 1) % 5 + (v > 5 ? 1 : 0), v > 5 ? 4 : 1 + (v - 1) % 5, v);
        for (int v = 1; v <= 8; ++v) gc->CreateBoardPiece(7 - (v - 1) % 4, v > 4 ? 6 : 3, v);
        tw.Step(2);
    }
    void SetNight(bool night) {
        if (SettingsHolder::Instance(tw)->NightEnabled() != night) SettingsHolder::Instance(tw)->ToggleNight();
        tw.Step(2);  // the theme follows a frame later
    }
    rt::GameObject* Open(const rt::TemplatePtr& panel) {
        rt::GameObject* p = tw->Instantiate(panel, tw->FindWithTag("Canvas"));
        tw.Advance(1.0);
        return p;
    }
};

}  // namespace

constexpr const char* kUsage =
    "usage: veltrane-screenshots OUTPUT_FOLDER\n"
    "       veltrane-screenshots --help | --version\n"
    "Writes PNG pictures of the game's screens and panels into OUTPUT_FOLDER (created if missing).\n";

int main(int argc, char** argv) {
    std::string folder;
    const option options[] = {{"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'V'}, {}};
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, "h", options, nullptr)) != -1;) {
        if (c == 'h') {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (c == 'V') {
            std::printf("veltrane-screenshots %s\n", VELTRANE_VERSION_TEXT);
            return 0;
        }
        std::fprintf(stderr, "veltrane-screenshots: unknown option %s\n%s", argv[optind - 1], kUsage);
        return 2;
    }
    if (argc - optind > 1) {
        std::fprintf(stderr, "veltrane-screenshots: one output folder only\n%s", kUsage);
        return 2;
    }
    if (argc - optind == 1) folder = argv[optind];
    if (folder.empty()) {
        std::fprintf(stderr, "veltrane-screenshots: name the output folder\n%s", kUsage);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Shooter s;
    s.folder = folder;
    std::filesystem::create_directories(s.folder);
    if (!s.out.Ok()) {
        std::fprintf(stderr, "no off-screen renderer\n");
        return 1;
    }
    rt::World& world = s.tw.world();
    world.Device().language = "en_GB.UTF-8";
    ads::HouseAdService::Defaults(world).loadSeconds = 0.1f;
    screens::InstallGameContent(world);
    // The daily deal's day is fixed, so the pictures are the same on every day.
    daily::SetClock(world, [] { return kShotMoment; });
    world.RegisterScreen("Blank", [](rt::World&) {});
    world.LoadScreenNow("Blank");
    CreateSettingsManagers(world);
    AdPreferencesAction(world) = [] {};  // the settings as a player asked for consent sees them
    s.tw.Step(2);

    s.Load("Login");
    s.Shot("sign_in_day");
    s.Load("MainMenu");
    s.Shot("menu_day");
    s.Load("Game");
    s.Shot("game_day");
    // Toggled on the open screen: everything follows the flag live.
    s.SetNight(true);
    s.Shot("game_night");
    s.Load("MainMenu");
    s.Shot("menu_night");
    s.Load("Game");

    rt::GameObject* panel = s.Open(SettingsPanelTemplate());
    s.Shot("settings_night_english");
    world.DestroyImmediate(panel);
    s.SetNight(false);

    // The colour-blind aid: the shapes and the colour-safe palette, by day and by night.
    s.ShowAllValues();
    s.Shot("game_values_day");
    ColourAid::Set(world, true);
    s.tw.Step(2);
    s.Shot("game_colour_aid_day");
    s.SetNight(true);
    s.Shot("game_colour_aid_night");
    s.SetNight(false);
    panel = s.Open(SettingsPanelTemplate());
    s.Shot("settings_colour_aid");
    world.DestroyImmediate(panel);
    ColourAid::Set(world, false);

    // The cascade preview: a 6 held beside two 6s, one of which climbs 7, 8, 9 in turn.
    CascadePreview::Set(world, true);
    s.Load("Game");
    {
        auto* gc = world.FindWithTag("GameController")->GetComponent<GameController>();
        for (auto [x, y, v] : {std::tuple{3, 2, 6}, {1, 3, 6}, {4, 2, 7}, {5, 1, 8}, {2, 5, 3}, {6, 5, 4}, {0, 0, 2}})
            gc->CreateBoardPiece(x, y, v);
        rt::GameObject* deckObject = world.FindWithTag("Canvas")
                                         ->FindChild("GamePanel")
                                         ->FindChild("DeckRow")
                                         ->FindChild("DeckSlot0")
                                         ->FindChild("Deck0");
        auto* deck = deckObject->GetComponent<Deck>();
        deck->Clear();
        deck->CreateItems(0, {6});
        s.tw.Advance(1.0);
        auto* drag = deckObject->GetComponent<DragScript>();
        const rt::Vec3 target = gc->MyBase()->Cell(2, 2)->WorldPosition();
        rt::PointerEvent e;
        e.position = {target.x, target.y - drag->yOffset};
        e.pressPosition = e.position;
        drag->OnBeginDrag(e);
        drag->OnDrag(e);
        s.tw.Advance(0.45);  // the arrows light in turn
        s.Shot("cascade_preview_day");
        s.SetNight(true);
        drag->OnDrag(e);
        s.tw.Advance(0.3);
        s.Shot("cascade_preview_night");
        drag->OnCancelDrag(e);
        s.SetNight(false);
    }
    panel = s.Open(SettingsPanelTemplate());
    s.Shot("settings_cascade_preview");
    world.DestroyImmediate(panel);
    CascadePreview::Set(world, false);
    CascadePreview::Set(world, false);

    // Score feedback, by day and by night: a cascade of three steps climbing from 5 to 8 (its points
    // rising where it scored, the combo label, the score counting), the score halfway through
    // an increase in either style, the notice before the game-over panel, the counter at -1.
    for (auto [night, name] : {std::pair{false, "day"}, {true, "night"}}) {
        s.SetNight(night);
        s.Load("Game");
        auto* gc = world.FindWithTag("GameController")->GetComponent<GameController>();
        gc->MyBase()->ClearGrid();  // the board the last round left
        for (auto [x, y, v] : {std::tuple{1, 1, 5}, {2, 1, 6}, {3, 1, 7}, {5, 4, 2}, {6, 6, 4}})
            gc->CreateBoardPiece(x, y, v);
        rt::GameObject* deckObject = world.FindByName("Deck0");
        deckObject->GetComponent<Deck>()->Clear();
        deckObject->GetComponent<Deck>()->CreateItems(0, {5});
        s.tw.Advance(0.5);
        deckObject->GetComponent<DragScript>()->DropAt({gc->MyBase()->Cell(0, 1)->GetComponent<GridCell>()});
        s.tw.StepUntil([&] { return world.FindByName("Combo") != nullptr; }, 5);
        s.tw.Advance(0.12);
        s.Shot(std::string("feedback_cascade_") + name);
        s.tw.Advance(2);
        auto* score = world.FindByName("Score")->GetComponent<ScorePanel>();
        for (bool countUp : {false, true}) {
            score->countUp = countUp;
            score->DisplayValue(1180);
            score->UpdateScore(1999);
            s.tw.Advance(0.25);
            s.Shot(std::string("feedback_score_") + (countUp ? "count_" : "exchange_") + name);
            s.tw.Advance(0.5);
        }
        DealManager::Instance(world)->RotationCountChanged(-1 - DealManager::Instance(world)->rotationLeft);
        world.FindByName("ScoreFeedback")->GetComponent<ScoreFeedback>()->ShowNoRoom(2);
        s.tw.Advance(0.6);
        s.Shot(std::string("feedback_no_room_") + name);
        s.tw.Advance(2);
        DealManager::Instance(world)->RotationCountChanged(-DealManager::Instance(world)->rotationLeft);
    }
    s.SetNight(false);

    for (auto [language, name] : {std::pair{Language::Arabic, "arabic"},
                                  {Language::Russian, "russian"},
                                  {Language::Ukrainian, "ukrainian"},
                                  {Language::Turkish, "turkish"}}) {
        LocalizationManager::Instance(world)->SetLanguage(language);
        s.Load("MainMenu");
        s.Shot(std::string("menu_") + name);
        s.Load("Game");
        s.Shot(std::string("game_") + name);
        panel = s.Open(SettingsPanelTemplate());
        s.Shot(std::string("settings_") + name);
        world.DestroyImmediate(panel);
        panel = s.Open(screens::UpdatePanelTemplate());
        panel->GetComponent<UpdateNotice>()->ShowVersion("1.3");
        s.Shot(std::string("update_") + name);
        world.DestroyImmediate(panel);
    }

    for (auto [language, name] :
         {std::pair{Language::Turkish, "turkish"}, {Language::Ukrainian, "ukrainian"}, {Language::Arabic, "arabic"}}) {
        LocalizationManager::Instance(world)->SetLanguage(language);
        s.Load("Game");
        panel = s.Open(screens::GameOverPanelTemplate());
        panel->GetComponent<GameOverManager>()->InitiateGameOver(1234, true, "");
        s.tw.Advance(0.5);
        s.Shot(std::string("game_over_") + name);
        world.DestroyImmediate(panel);
    }

    // A panel opened at night, and the loading overlay in Arabic.
    LocalizationManager::Instance(world)->SetLanguage(Language::Russian);
    s.SetNight(true);
    s.Load("Game");
    panel = s.Open(screens::GameOverPanelTemplate());
    panel->GetComponent<GameOverManager>()->InitiateGameOver(560, false, "");
    s.tw.Advance(0.5);
    s.Shot("game_over_night_russian");
    world.DestroyImmediate(panel);
    s.SetNight(false);
    LocalizationManager::Instance(world)->SetLanguage(Language::Arabic);
    panel = s.Open(screens::LoadingOverlayTemplate());
    s.Shot("loading_arabic");
    world.DestroyImmediate(panel);

    LocalizationManager::Instance(world)->SetLanguage(Language::Russian);
    s.Load("Game");
    s.Open(MessagePanelTemplate());
    s.Shot("message_no_video_russian");

    LocalizationManager::Instance(world)->SetLanguage(Language::Arabic);
    StartAdsAtStartUp(world);
    s.tw.Advance(0.5);
    s.Load("Game");
    s.Open(MessagePanelTemplate());
    s.Shot("message_video_arabic");
    DealManager::Instance(world)->ShowRewardedVideo();
    s.tw.Advance(2.2);
    s.Shot("house_ad_arabic");
    s.tw.Advance(4);  // the house ad ends

    // The achievements, rating and information panels, and the game-over panel's share button,
    // by day, by night, in Arabic and in Russian; a player with a few achievements earned.
    rt::GameObject* login = world.CreateObject("LoginManager");
    login->AddComponent<LoginManager>();
    s.tw.Step();
    User player;
    player.displayName = "Mira";
    player.achievements[Difficulty::Easy] = {3, 4, 7};
    player.achievements[Difficulty::Normal] = {5};
    LoginManager::Instance(world)->localUser = player;
    LoginManager::Instance(world)->SaveLocalUser();
    // A record of finished games for the statistics panel: a climb on Easy, a few dailies.
    {
        PlayStatistics stats;
        Replay watched;
        watched.seed = 11;
        const std::string watchable = StoreReplay(world.Data(), watched);  // the newest game's replay
        for (int i = 0; i < 32; ++i)
            stats.Add({OrdinaryMode(Difficulty::Easy), 400 + 37 * i + (i % 5) * 160 - (i % 3) * 90, 1 + i % 6, i % 4,
                       i % 9 == 0, kShotMoment - 3600 * (32 - i), i == 31 ? watchable : ""});
        // A month of dailies with a few days missed: the calendar's colours, and a streak of 8.
        stats.Add({DailyMode({2026, 11, 30}), 640, 2, 1, 0, kShotMoment - 86400 * 24, ""});
        for (int d = 1; d <= 24; ++d)
            if (d % 4 != 0 || d > 16)
                stats.Add({DailyMode({2026, 12, d}), 200 + 97 * ((d * 7) % 13), 2 + d % 3, 1, 0,
                           kShotMoment - 86400 * (24 - d), ""});
        stats.Save(world.Data());
    }
    for (auto [language, night, name] : {std::tuple{Language::English, false, "day"},
                                         {Language::English, true, "night"},
                                         {Language::Arabic, false, "arabic"},
                                         {Language::Russian, true, "russian"}}) {
        LocalizationManager::Instance(world)->SetLanguage(language);
        s.SetNight(night);
        s.Load("Game");
        panel = s.Open(screens::AchievementPanelTemplate());
        s.Shot(std::string("achievements_") + name);
        panel->GetComponent<MyAchievementsPanel>()->ShowDifficulty(Difficulty::Normal);
        s.tw.Advance(0.5);
        s.Shot(std::string("achievements_normal_") + name);
        world.DestroyImmediate(panel);
        if (!night) {
            // Opened by a new achievement, in the middle of its flashes.
            panel = world.Instantiate(screens::AchievementPanelTemplate(), world.FindWithTag("Canvas"));
            panel->GetComponent<MyAchievementsPanel>()->ShowNewAchivement(6);
            s.tw.Advance(0.55 + 0.18 * 4);
            s.Shot(std::string("achievements_new_") + name);
            world.DestroyImmediate(panel);
        }
        panel = s.Open(screens::GameOverPanelTemplate());
        panel->GetComponent<GameOverManager>()->InitiateGameOver(2480, true, s.tw.DataDir() + "/shot.png");
        s.tw.Advance(0.5);
        s.Shot(std::string("game_over_share_") + name);
        if (!night) {
            // As the desktop tells it, with a player's pictures folder.
            world.ShareSheet().ShareImage("/home/mira/Pictures/veltrane-20261223-221502.png", "", "");
            s.tw.Advance(0.3);
            s.Shot(std::string("game_over_shared_") + name);
        }
        world.DestroyImmediate(panel);
        panel = s.Open(screens::RatePanelTemplate());
        s.Shot(std::string("rate_") + name);
        world.DestroyImmediate(panel);
        s.Load("MainMenu");
        s.Shot(std::string("menu_icons_") + name);
        panel = s.Open(screens::StatisticsPanelTemplate());
        s.Shot(std::string("statistics_") + name);
        panel->GetComponent<StatisticsPanel>()->ShowMode("Daily");
        s.tw.Advance(0.5);
        s.Shot(std::string("statistics_daily_") + name);
        world.DestroyImmediate(panel);
        // The daily deal's game screen, its day in the top bar.
        if (!GameHolder::Instance(world)) world.CreateObject("GameHolder")->AddComponent<GameHolder>();
        GameHolder::Instance(world)->daily = kShotDay;
        GameHolder::Instance(world)->difficulty = kDailyDifficulty;
        s.Load("Game");
        s.Shot(std::string("game_daily_") + name);
        GameHolder::Instance(world)->daily.reset();
        GameHolder::Instance(world)->difficulty = Difficulty::Easy;
        s.Load("MainMenu");
        // By day, with two of the maker's other apps listed.
        PromotionController* promotion = PromotionController::Instance(world).Get();
        if (!promotion) promotion = world.CreateObject("Promotion")->AddComponent<PromotionController>();
        promotion->appInfos = night ? std::vector<AppInfo>{}
                                    : std::vector<AppInfo>{{"Tilefall", std::nullopt, "https://veltrane.app/tilefall"},
                                                           {"Starloom", std::nullopt, "https://veltrane.app/starloom"}};
        panel = s.Open(screens::InfoPanelTemplate());
        s.Shot(std::string("info_") + name);
        world.ShareSheet().ShareText("https://veltrane.app/get", "Veltrane - Game");
        s.tw.Advance(0.3);
        s.Shot(std::string("info_copied_") + name);
        world.DestroyImmediate(panel);
    }

    // The instructions, and the how-to-play video in the middle of its cascade, played by
    // the real player (every picture waited for, as the clock here is simulated).
    world.SetPlatform(std::make_shared<rt::sdl::FilmPlatform>());
    s.SetNight(false);
    for (auto [language, name] :
         {std::pair{Language::English, "english"}, {Language::Ukrainian, "ukrainian"}, {Language::Arabic, "arabic"}}) {
        LocalizationManager::Instance(world)->SetLanguage(language);
        s.Load(screens::kHowToScreen);
        s.Shot(std::string("howto_") + name);
    }
    s.SetNight(true);
    s.Load(screens::kHowToScreen);
    s.Shot("howto_night_ukrainian");
    s.SetNight(false);
    LocalizationManager::Instance(world)->SetLanguage(Language::French);
    s.Load(screens::kHowToScreen);
    if (rt::GameObject* watch = world.FindByName("WatchVideo")) watch->GetComponent<rt::Button>()->Click();
    s.tw.Advance(14.4);
    s.Shot("howto_video_french");

    // A replay being watched: a few moves played on a new game (each deck's piece on the first
    // place it fits), then the same game watched from its deal.
    LocalizationManager::Instance(world)->SetLanguage(Language::English);
    s.SetNight(false);
    GameHolder::Instance(world)->nextDeckSeed = 2026;
    s.Load("Game");
    {
        auto* gc = world.FindWithTag("GameController")->GetComponent<GameController>();
        gc->RestartGame();
        s.tw.Advance(2.5);
        gc = world.FindWithTag("GameController")->GetComponent<GameController>();
        for (int move = 0; move < 5; ++move) {
            for (const auto& ref : gc->deck) {
                Deck* deck = ref.Get();
                if (!deck || !deck->HasCells()) continue;
                const auto offsets = DeckLayout::BoardOffsets(deck->pieceType, RotationState::Default);
                for (int y = 0; y < gc->MyBase()->size && deck->HasCells(); ++y)
                    for (int x = 0; x < gc->MyBase()->size && deck->HasCells(); ++x) {
                        if (!BoardQuery::Fits(*gc->MyBase(), offsets, XY(x, y))) continue;
                        std::vector<GridCell*> cells;
                        for (const XY& c : BoardQuery::Cover(offsets, XY(x, y)))
                            cells.push_back(gc->MyBase()->Cell(c.posx, c.posy)->GetComponent<GridCell>());
                        deck->Object()->GetComponent<DragScript>()->DropAt(cells);
                    }
                break;
            }
            s.tw.Advance(2.5);
        }
        auto replay = std::make_shared<Replay>(gc->Recorder().Current());
        replay->finalScore = gc->TotalScore();
        WatchReplay(world, replay, "MainMenu");
        s.tw.Step();
        s.tw.Advance(4.0);  // the deal and the first moves
        s.Shot("replay_viewer_day");
        if (rt::GameObject* speed = world.FindByName("Speed")) speed->GetComponent<rt::Button>()->Click();
        s.SetNight(true);
        s.tw.Advance(0.5);
        s.Shot("replay_viewer_2x_night");
        s.tw.Advance(20);
        s.Shot("replay_viewer_ended_night");
        s.SetNight(false);
        StopWatchingReplay(world);
        s.tw.Advance(1.0);
        s.Load("Game");
        gc = world.FindComponent<GameController>();
        if (gc) gc->SetLastReplayFile("/replay-shown.replay");
        panel = s.Open(screens::GameOverPanelTemplate());
        panel->GetComponent<GameOverManager>()->InitiateGameOver(2835, false, "");
        s.tw.Advance(0.5);
        s.Shot("game_over_watch_replay");
        world.DestroyImmediate(panel);
    }
    return s.failures == 0 ? 0 : 1;
}
