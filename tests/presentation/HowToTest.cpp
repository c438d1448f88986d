// The instructions screen as players get it: the video panel opens with the video playing and
// the surface drawing through the camera, the play button shows exactly while the video does
// not play, the end and the back button give the instructions and the overlay back, the
// caption follows the video in the player's language, and a new player's first game starts
// with the instructions.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/screens/HowToScreen.h"
#include "app/screens/MainMenuScreen.h"
#include "app/screens/Screens.h"
#include "core/flow/GameHolder.h"
#include "presentation/howto/HowToButton.h"
#include "presentation/howto/HowToSeen.h"
#include "presentation/howto/PlayHowTo.h"
#include "presentation/navigation/StartLevel.h"
#include "presentation/panels/SettingsWiring.h"
#include "runtime/VideoPlayer.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Text.h"
#include "settings/Language.h"
#include "settings/LocalizationManager.h"
#include "settings/SettingsHolder.h"

namespace {

using namespace veltrane;

struct HowToFixture : ::testing::Test {
    rt::TestWorld tw;

    void SetUp() override {
        tw->Device().language = "en_GB.UTF-8";
        // Gives the headless video a known length. The end-of-video checks count on it: they
        // advance just past 35 seconds and expect the position to stop there.
        tw.Platform().videoLength = 35;
        screens::RegisterScreens(tw.world());
        tw->RegisterScreen("Blank", [](rt::World&) {});
        tw->LoadScreenNow("Blank");
        CreateSettingsManagers(tw.world());
        tw->CreateObject("GameHolder")->AddComponent<GameHolder>();
        tw.Step(2);
    }
    void Load(const char* screen) {
        tw->LoadScreen(screen);
        tw.Step(2);
    }
    // The second argument includes inactive objects. The tests need that, because they look at the
    // instructions, the video panel and the play button while these are hidden.
    rt::GameObject* Find(const char* name) { return tw->FindByName(name, true); }
    void Click(const char* name) {
        rt::GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<rt::Button>()->Click();
        tw.Step();
    }
    rt::Canvas& Surface() { return *tw->FindWithTag("Canvas")->GetComponent<rt::Canvas>(); }
    rt::VideoPlayer& Video() { return *Find("VideoScreen")->GetComponent<rt::VideoPlayer>(); }
    bool PlayButtonShown() { return Find("PlayButton")->ActiveSelf(); }
    bool InstructionsShown() { return Find("InstructionsPanel")->ActiveSelf(); }
};

TEST_F(HowToFixture, ThePanelPlaysThroughTheCameraAndThePlayButtonFollowsThePlaying) {
    Load(screens::kHowToScreen);
    EXPECT_TRUE(InstructionsShown());
    EXPECT_EQ(Surface().renderMode, rt::RenderMode::Overlay);
    // Before the panel is prepared, nothing touches the play button.
    rt::GameObject* panel = Find("VideoPanel");
    // With the opening component off, the panel can be active without starting the video. The play
    // button is then set to each state in turn and must keep it for three frames.
    panel->GetComponent<VideoPanelOpening>()->SetEnabled(false);
    panel->SetActive(true);
    for (bool shown : {false, true}) {
        Find("PlayButton")->SetActive(shown);
        tw.Step(3);
        EXPECT_EQ(PlayButtonShown(), shown);
    }
    panel->SetActive(false);
    // Switched on again while the panel is hidden, so that the next activation, by WatchVideo,
    // goes through the normal opening.
    panel->GetComponent<VideoPanelOpening>()->SetEnabled(true);

    Click("WatchVideo");
    EXPECT_FALSE(InstructionsShown());
    EXPECT_EQ(Surface().renderMode, rt::RenderMode::Camera);
    EXPECT_TRUE(Video().IsPlaying());
    // Click has already run one frame; the play button is given a second one to disappear after
    // the opening. For the later pause and resume, the frame inside Click is enough.
    tw.Step();
    EXPECT_FALSE(PlayButtonShown());

    tw.Advance(2);
    Click("VideoScreen");  // a tap on the picture pauses
    EXPECT_FALSE(Video().IsPlaying());
    EXPECT_TRUE(PlayButtonShown()) << "on the next frame";
    // A paused video must not move at all, hence the exact comparison after a second. The resumed
    // one is allowed a tolerance of 0.05, as it advances by whole frames.
    const double pausedAt = Video().Position();
    tw.Advance(1);
    EXPECT_EQ(Video().Position(), pausedAt);
    Click("PlayFace");
    EXPECT_TRUE(Video().IsPlaying());
    EXPECT_FALSE(PlayButtonShown());
    tw.Advance(0.5);
    EXPECT_NEAR(Video().Position(), pausedAt + 0.5, 0.05) << "resumed where it paused";
    EXPECT_EQ(Surface().renderMode, rt::RenderMode::Camera);
}

TEST_F(HowToFixture, TheEndAndTheBackButtonGiveTheInstructionsAndTheOverlayBack) {
    Load(screens::kHowToScreen);
    Click("WatchVideo");
    // One second more than the video's length, so the end is certainly reached. The end gives the
    // overlay back but leaves the panel open, unlike the back button below.
    tw.Advance(36);
    EXPECT_FALSE(Video().IsPlaying());
    EXPECT_EQ(Surface().renderMode, rt::RenderMode::Overlay) << "at its end";
    EXPECT_TRUE(PlayButtonShown());
    EXPECT_NEAR(Video().Position(), 35, 0.05) << "the video stays at its end";
    EXPECT_FALSE(InstructionsShown()) << "the panel stays until it is closed";

    Click("PlayFace");  // again, from the start
    EXPECT_TRUE(Video().IsPlaying());
    // One frame has passed since the click, so the position is small but need not be zero.
    // Resuming from the end would leave it near 35.
    EXPECT_LT(Video().Position(), 0.1);

    Click("BackToRules");
    EXPECT_FALSE(Video().IsPlaying());
    // Closing the panel rewinds the video, where a pause keeps the position. That is why the next
    // WatchVideo starts from the beginning.
    EXPECT_EQ(Video().Position(), 0);
    EXPECT_TRUE(InstructionsShown());
    EXPECT_FALSE(Find("VideoPanel")->ActiveSelf());
    EXPECT_EQ(Surface().renderMode, rt::RenderMode::Overlay);

    Click("WatchVideo");  // opens again, playing from the start
    EXPECT_TRUE(Video().IsPlaying());
    EXPECT_EQ(Surface().renderMode, rt::RenderMode::Camera);
}

TEST_F(HowToFixture, TheCaptionFollowsTheVideoAndTheLanguage) {
    Load(screens::kHowToScreen);
    Click("WatchVideo");
    tw.Step();
    rt::Text* caption = Find("Caption")->GetComponent<rt::Text>();
    EXPECT_EQ(caption->text, Localize(tw, "drag_hint"));
    tw.Advance(6);
    EXPECT_EQ(caption->text, Localize(tw, "howto_merge"));
    LocalizationManager::Instance(tw)->SetLanguage(Language::German);
    tw.Step();
    EXPECT_EQ(caption->text, "Gleiche Nachbarn verschmelzen: die Zahl steigt um eins");
    tw.Advance(30);
    EXPECT_EQ(caption->text, Localize(tw, "how_to_step_5")) << "the last caption stays at the end";
}

TEST_F(HowToFixture, ANewPlayersFirstGameStartsWithTheInstructions) {
    Load(screens::kMainMenuScreen);
    EXPECT_EQ(Find("StartNormal")->GetComponent<StartLevel>()->sceneName, screens::kHowToScreen);
    Click("StartNormal");
    tw.Step(2);
    EXPECT_NE(Find("InstructionsPanel"), nullptr);
    EXPECT_TRUE(howto::Seen(tw.Prefs()));
    EXPECT_EQ(Find("Play")->GetComponent<StartLevel>()->difficulty, Difficulty::Normal) << "the chosen one";
    EXPECT_FALSE(Find("Play")->GetComponent<StartLevel>()->daily);

    Load(screens::kMainMenuScreen);
    EXPECT_EQ(Find("StartNormal")->GetComponent<StartLevel>()->sceneName, screens::kGameScreen);
    Click("HowToPlay");
    tw.Step(2);
    EXPECT_NE(Find("InstructionsPanel"), nullptr) << "always reachable from the menu";
}

TEST_F(HowToFixture, TheDailyEntryGoesOnToTheDailyAfterTheInstructions) {
    Load(screens::kMainMenuScreen);
    Click("StartDaily");
    tw.Step(2);
    ASSERT_NE(Find("InstructionsPanel"), nullptr);
    EXPECT_TRUE(Find("Play")->GetComponent<StartLevel>()->daily);
    Click("Play");
    tw.Step(2);
    EXPECT_TRUE(GameHolder::CurrentMode(tw).IsDaily()) << "the instructions lead on to the daily, not to Normal";
}

TEST(HowToSeenMark, IsOnDiskAtOnce) {
    // The process id in the folder name keeps test runs going on at the same time from sharing a
    // file.
    const auto folder = std::filesystem::temp_directory_path() / ("veltrane-howto-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "prefs.json").string();
    rt::PreferenceStore prefs(file);
    howto::MarkSeen(prefs);
    // A second store is built on the same file while the first is still alive, so the mark can
    // only come from disk and not from the first store's memory or a save on its destruction.
    EXPECT_TRUE(howto::Seen(rt::PreferenceStore(file))) << "read back without a flush by the game";
    std::filesystem::remove_all(folder);
}

}  // namespace
