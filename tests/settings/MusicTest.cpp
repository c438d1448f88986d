// The music rule: the game track while the game panel is the topmost open panel, the menu
// track elsewhere, changed only when that state changes.
#include <gtest/gtest.h>

#include <string>

#include "runtime/headless/TestWorld.h"
#include "runtime/ui/BackKeyTarget.h"
#include "settings/GameSceneMusic.h"
#include "settings/MusicController.h"
#include "settings/TopPanelTest.h"

namespace veltrane {
namespace {

// Checks which track sounds by reading what the headless audio recorded: Plays counts the starts
// of a clip, which tells a restart from a track left running, and Playing names the clip on the
// looping channel. The fixture registers the screens and loads "Start", whose music object carries
// the controller, and Go moves on from there. MusicController is told of panel changes through
// PanelDeployedClosed and switches on the following step, while GameSceneMusic notices them by
// itself on each frame. Both ask whether the game panel is on top, which the IsTopPanel cases pin
// down.
int Plays(rt::TestWorld& tw, const std::string& clip) {
    int n = 0;
    for (auto& c : tw.Audio().calls) n += c.what == "play" && c.clip == clip;
    return n;
}

// Screens as the game has them: two menu screens and a game screen whose canvas holds the
// game panel, the play's own objects drawn above it (the dragged and the flying pieces) and a
// closed panel that can open above it.
struct MusicFixture : ::testing::Test {
    // googletest builds a new fixture for each test, so play counts start from zero every time.
    rt::TestWorld tw;

    void SetUp() override {
        auto music = [](rt::World& w) {
            auto* obj = w.CreateObject("Music");
            auto* source = obj->AddComponent<rt::AudioSource>();
            source->clip = rt::MakeClip("music_menu");
            source->loop = true;
            // The source starts itself, which accounts for the single menu play the tests find at
            // the beginning; its loop flag is what Channel() recognises it by.
            source->playOnAwake = true;
            auto* controller = obj->AddComponent<MusicController>();
            controller->musicMenu = rt::MakeClip("music_menu");
            controller->musicGame = rt::MakeClip("music_game");
        };
        // No other screen creates a music object, so this one has to survive every later screen
        // change.
        tw->RegisterScreen("Start", music);
        tw->RegisterScreen("MainMenu", [](rt::World& w) { w.CreateObject("Canvas")->SetTag("Canvas"); });
        tw->RegisterScreen("Leaderboard", [](rt::World& w) { w.CreateObject("Canvas")->SetTag("Canvas"); });
        tw->RegisterScreen("Game", [](rt::World& w) {
            auto* canvas = w.CreateObject("Canvas");
            canvas->SetTag("Canvas");
            w.CreateObject("Background", canvas);
            w.CreateObject("GamePanel", canvas)->SetTag("GamePanel");
            w.CreateObject("Hand", canvas);
            w.CreateObject("Elevator", canvas);
            auto* pause = w.CreateObject("PausePanel", canvas);
            // This component is what makes a sibling count as a panel. Hand and Elevator also come
            // after GamePanel but lack it, so they do not take the top place from it.
            pause->AddComponent<rt::BackKeyTarget>();
            pause->SetActive(false);
        });
        tw->LoadScreenNow("Start");
        tw.Step();
    }
    void Go(const std::string& screen) {
        tw->LoadScreen(screen);
        // Two steps, so that the requested screen is up and the switch that follows it has been
        // made as well.
        tw.Step(2);
    }
    // Needs a looping source: Channel() gives 0 when it finds none, and the name returned would
    // then not be that of a track.
    std::string Playing() { return tw.Audio().channels[Channel()].clip; }
    int Channel() {
        for (auto& [id, ch] : tw.Audio().channels)
            if (ch.loop) return id;
        return 0;
    }
};

TEST_F(MusicFixture, MenuTrackRunsOnAcrossMenuScreensWithoutRestart) {
    ASSERT_EQ(Plays(tw, "music_menu"), 1);
    Go("MainMenu");
    Go("Leaderboard");
    Go("MainMenu");
    EXPECT_EQ(Plays(tw, "music_menu"), 1);
    EXPECT_EQ(Playing(), "music_menu");
    EXPECT_TRUE(MusicController::Instance(tw));
    int errors = 0;
    for (auto& line : tw.LogLines()) errors += line.rfind("ERROR", 0) == 0;
    EXPECT_EQ(errors, 0) << "a healthy start logs no error";
}

TEST_F(MusicFixture, APanelAboveTheGamePanelSwitchesAfterTheFrame) {
    Go("Game");
    EXPECT_EQ(Playing(), "music_game");
    EXPECT_TRUE(MusicController::Instance(tw)->gamePanelState);

    tw->FindByName("PausePanel", true)->SetActive(true);
    MusicController::Instance(tw)->PanelDeployedClosed();
    EXPECT_EQ(Playing(), "music_game");
    tw.Step();
    EXPECT_EQ(Playing(), "music_menu");

    tw->FindByName("PausePanel")->SetActive(false);
    MusicController::Instance(tw)->PanelDeployedClosed();
    tw.Step();
    EXPECT_EQ(Playing(), "music_game");
    EXPECT_EQ(Plays(tw, "music_game"), 2) << "the game track starts again from its beginning";

    // Re-testing without a change restarts nothing.
    MusicController::Instance(tw)->PanelDeployedClosed();
    tw.Step();
    EXPECT_EQ(Plays(tw, "music_game"), 2);

    Go("Leaderboard");  // no "GamePanel" there
    EXPECT_EQ(Playing(), "music_menu");
}

TEST_F(MusicFixture, TheVeryFirstScreenChangeBeforeStartIsLoggedAndHarmless) {
    EXPECT_TRUE(tw.LogContains("MusicController could not switch clips"));
    EXPECT_FALSE(tw.LogContains("ERROR: MusicController")) << "a healthy start logs no error";
    EXPECT_EQ(MusicController::Instance(tw)->mySceneName, "Start");
}

TEST(TopPanel, CountsTheOpenSiblingsUpToThePanelAndThePanelsAfterIt) {
    struct Case {
        const char* name;
        bool before, after, afterIsPanel, self;
        bool top;
    };
    // The columns are before, after, afterIsPanel, self and the expected top. With everything
    // open, an object after the panel takes the top place if it is a panel (second row) and does
    // not otherwise (third row). A closed sibling before the panel also makes the answer false,
    // although nothing is open above it (fourth row).
    const Case cases[] = {
        {"nothing above", true, false, true, true, true},
        {"a panel open above", true, true, true, true, false},
        {"play objects above, no panel", true, true, false, true, true},
        {"a closed panel before it", false, false, true, true, false},
        {"the panel itself closed", true, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::TestWorld tw;
        auto* canvas = tw->CreateObject("Canvas");
        // Siblings stand in the order of creation, so Before, Panel and After have to be made in
        // this sequence.
        tw->CreateObject("Before", canvas)->SetActive(c.before);
        auto* panel = tw->CreateObject("Panel", canvas);
        panel->SetActive(c.self);
        auto* after = tw->CreateObject("After", canvas);
        if (c.afterIsPanel) after->AddComponent<rt::BackKeyTarget>();
        after->SetActive(c.after);
        EXPECT_EQ(IsTopPanel(*panel), c.top);
    }
    rt::TestWorld tw;
    // An object without a parent has no siblings to compare with and counts as on top.
    EXPECT_TRUE(IsTopPanel(*tw->CreateObject("Alone")));
}

TEST(GameSceneMusic, FollowsItsPanelEveryFrame) {
    rt::TestWorld tw;
    auto* canvas = tw->CreateObject("Canvas");
    auto* gamePanel = tw->CreateObject("GamePanel", canvas);
    auto* over = tw->CreateObject("Over", canvas);
    over->AddComponent<rt::BackKeyTarget>();
    over->SetActive(false);
    auto* obj = tw->CreateObject("Music");
    auto* source = obj->AddComponent<rt::AudioSource>();
    source->clip = rt::MakeClip("music_game");
    auto* music = obj->AddComponent<GameSceneMusic>();
    // Only the menu clip is assigned; the game track is the clip the source already holds, and it
    // comes back at the end.
    music->menuClip = rt::MakeClip("music_menu");
    music->gamePanel = gamePanel;
    tw.Step(2);
    EXPECT_EQ(Plays(tw, "music_game") + Plays(tw, "music_menu"), 0) << "nothing changed yet";

    over->SetActive(true);
    // Nothing is called to announce the opened panel; the step alone brings the switch.
    tw.Step();
    EXPECT_EQ(source->clip->name, "music_menu");
    EXPECT_EQ(Plays(tw, "music_menu"), 1);
    over->SetActive(false);
    tw.Step();
    // One and not two, because this source was never started on the game clip before.
    EXPECT_EQ(Plays(tw, "music_game"), 1);
    EXPECT_EQ(source->clip->name, "music_game");
}

}  // namespace
}  // namespace veltrane
