// The game-over sequence on the game screen as the player gets it: the last piece fills the
// board, the other decks' pieces fit nowhere, and two seconds later the screenshot is taken,
// a new best is stored and the panel opens, filled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/screens/GameScreen.h"
#include "app/screens/MainMenuScreen.h"
#include "core/board/Base.h"
#include "core/deck/Deck.h"
#include "core/flow/GameController.h"
#include "core/save/GameCodec.h"
#include "core/screen/GameScreen.h"
#include "presentation/gameover/GameOverManager.h"
#include "runtime/headless/TestWorld.h"

namespace {

using namespace veltrane;

/// An Easy board full but for its last cell, no two neighbours equal (the value follows the
/// parities of column and row); three single cells in the decks.
Game AlmostFullBoard(int total, int best) {
    Game g;
    g.totalScore = total;
    g.bestScore = best;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) g.onBoardValues.push_back(x == 7 && y == 7 ? 0 : 1 + x % 2 + 2 * (y % 2));
    g.deck0 = {5};
    g.deck1 = {6};
    g.deck2 = {7};
    g.deck0type = g.deck1type = g.deck2type = 0;
    return g;
}

struct Case {
    int total, best;
    const char* file;
    bool newBest;
};

TEST(GameOverTest, LastPieceEndsTheGameWithScreenshotBestScoreAndFilledPanel) {
    for (const Case& c : {Case{0, 0, "screenshotEasy0.png", false}, Case{120, 100, "screenshotEasy120.png", true}}) {
        rt::TestWorld tw;
        const auto bytes = EncodeGame(AlmostFullBoard(c.total, c.best));
        ASSERT_TRUE(tw.Data().Write("/MySavedGameEasyNew.gameData",
                                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        tw->RegisterScreen(screens::kGameScreen, screens::BuildGameScreenAuthored);
        tw->LoadScreenNow(screens::kGameScreen);
        tw.Advance(0.5);

        auto* controller = tw->FindWithTag("GameController")->GetComponent<GameController>();
        ASSERT_EQ(controller->GetDropState(), DropState::CanDrag) << c.file;
        rt::GameObject* deck = controller->deck[0]->Object();
        const rt::Vec3 from = deck->WorldPosition();
        const rt::Vec3 to = controller->MyBase()->Cell(7, 7)->WorldPosition();
        tw.Drag({from.x, from.y}, {to.x, to.y - 100}, 8);
        ASSERT_TRUE(tw.StepUntil([&] { return controller->GetDropState() == DropState::GameOver; }, 3)) << c.file;

        tw.Advance(1.9);
        EXPECT_FALSE(controller->GameOverPanelObject()) << "the panel waits two seconds";
        // The window's backend writes the frame drawn at the end of the step that asked for the
        // capture: nothing may cover the board in that frame.
        ASSERT_TRUE(tw.StepUntil([&] { return !tw.Platform().screenshots.empty(); }, 0.5)) << c.file;
        EXPECT_FALSE(controller->GameOverPanelObject()) << "the picture shows the board, not the panel";
        ASSERT_TRUE(tw.StepUntil([&] { return static_cast<bool>(controller->GameOverPanelObject()); }, 0.5)) << c.file;

        const std::string path = tw.DataDir() + "/" + c.file;
        EXPECT_EQ(controller->EasyPath(), path);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_TRUE(tw.LogContains("easyPath is " + path));
        EXPECT_EQ(tw.Prefs().HasKey("deviceBestScoreEasyNew"), c.newBest) << c.file;
        if (c.newBest) {
            EXPECT_EQ(tw.Prefs().GetString("deviceBestScoreEasyNew"), std::to_string(c.total));
        }

        rt::GameObject* panel = controller->GameOverPanelObject();
        EXPECT_EQ(panel->Parent(), tw->FindWithTag("Canvas"));
        auto* manager = panel->GetComponent<GameOverManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->highScore->text, std::to_string(c.total));
        EXPECT_EQ(manager->newHighScorePanel->ActiveSelf(), c.newBest);
        EXPECT_EQ(manager->easyPath, path);
        EXPECT_TRUE(manager->seeButton->interactable);
        EXPECT_FALSE(controller->InGame());

        // A save from before replays were kept: no replay row, and the window closes up round the
        // buttons that are shown.
        rt::GameObject* window = panel->FindChild("Window");
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->FindChild("WatchReplay")->ActiveSelf());
        for (const char* name : {"SeeScreenshot", "ShareScreenshot", "PlayAgain", "Home"}) {
            const rt::GameObject* b = window->FindChild(name);
            EXPECT_GE(b->LocalPosition().y - b->Size().y / 2, -window->Size().y / 2 + 40) << name;
        }
        EXPECT_LE(window->Size().y, 1310) << "no empty row (the rank line has one of its own)";

        // The screenshot view opens on the saved picture and closes again.
        tw.Tap(manager->seeButton->Object());
        EXPECT_TRUE(manager->screenshotPanel->ActiveSelf());
        EXPECT_EQ(manager->imagePanel->overrideSprite, "file:" + path);
        // Its caption says what it shows (the game and the score), not where the file lies.
        const std::string caption = manager->screenshotCaption->text;
        EXPECT_EQ(caption.find(".png"), std::string::npos) << caption;
        EXPECT_NE(caption.find(" \u00B7 " + std::to_string(c.total)), std::string::npos) << caption;
        manager->DismissScreenshot();
        EXPECT_FALSE(manager->screenshotPanel->ActiveSelf());
        EXPECT_TRUE(manager->imagePanel->overrideSprite.empty());
    }
}

}  // namespace
