#include <gtest/gtest.h>

#include "app/screens/GameScreen.h"
#include "app/screens/MainMenuScreen.h"
#include "core/flow/GameController.h"
#include "core/save/GameCodec.h"
#include "presentation/navigation/BackKeyButton.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"

namespace {

using namespace veltrane;

TEST(RestartButtonTest, RestartsThroughTheTaggedControllerAndLogsWhenItsButtonIsGone) {
    rt::TestWorld tw;
    tw->RegisterScreen(screens::kGameScreen, screens::BuildGameScreenAuthored);
    tw->RegisterScreen(screens::kMainMenuScreen, [](rt::World& w) { w.CreateObject("Canvas"); });
    tw->LoadScreenNow(screens::kGameScreen);
    tw.Advance(0.5);
    rt::Ref<GameController> first(tw->FindWithTag("GameController")->GetComponent<GameController>());
    first->SetScore(77);
    first->PrepareGameSave();

    // A tap asks first; Cancel and the back key keep the game.
    for (bool backKey : {false, true}) {
        tw.Tap(tw->FindByName("Restart"));
        tw.Advance(0.6);
        ASSERT_NE(tw->FindByName("RestartConfirmPanel"), nullptr) << "one tap does not wipe the game";
        EXPECT_TRUE(first) << "the game is kept while asking";
        if (backKey)
            BackKeyButton::HandleBack(tw.world());
        else
            tw->FindByName("Cancel")->GetComponent<rt::Button>()->Click();
        tw.Advance(0.6);
        EXPECT_EQ(tw->FindByName("RestartConfirmPanel"), nullptr);
        EXPECT_EQ(tw->ActiveScreenName(), screens::kGameScreen);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->TotalScore(), 77);
    }
    tw.Tap(tw->FindByName("Restart"));
    tw.Advance(0.6);
    tw->FindByName("NewGame")->GetComponent<rt::Button>()->Click();
    tw.Step();
    EXPECT_FALSE(first) << "the screen was loaded again";
    auto* second = tw->FindWithTag("GameController")->GetComponent<GameController>();
    ASSERT_NE(second, nullptr);
    tw.Advance(0.5);
    EXPECT_EQ(second->TotalScore(), 0);
    const auto saved = tw.Data().Read("/MySavedGameEasyNew.gameData");
    ASSERT_TRUE(saved);
    const auto game = DecodeGame(std::span(reinterpret_cast<const uint8_t*>(saved->data()), saved->size()));
    ASSERT_TRUE(game);
    EXPECT_EQ(game.game->totalScore, 0);
    EXPECT_TRUE(tw.LogContains("button is gone"));  // the old screen's button went before its handler
}

}  // namespace
