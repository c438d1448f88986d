// Escape as a player presses it: on the main menu it asks before the game closes, on any
// panel it closes that panel or stays (the consent must be answered) and never quits, and on
// the offer of more turns it leaves the piece the arrows put over the board where it was.
#include <gtest/gtest.h>

#include "app/screens/MainMenuScreen.h"
#include "app/screens/OnlinePanels.h"
#include "core/deck/Deck.h"
#include "core/deck/KeyboardPlacement.h"
#include "presentation/navigation/FocusNavigator.h"
#include "presentation/panels/QuitConfirmPanel.h"
#include "presentation/panels/SettingsPanel.h"
#include "rewards/DealManager.h"
#include "runtime/KeyInput.h"
#include "runtime/World.h"
#include "tests/presentation/AuthoredScreens.h"

namespace veltrane {
namespace {

struct Escape : AuthoredScreens {
    rt::TemplatePtr quitPanel = QuitConfirmPanelTemplate();

    /// The key as the window delivers it: the keyboard's focus first, then the back key.
    void Press(rt::Key key) {
        if (!rt::KeyInput::Of(tw.world()).Press({key}) && key == rt::Key::Escape)
            BackKeyButton::HandleBack(tw.world(), quitPanel);
        tw.Advance(0.6);
    }
};

TEST_F(Escape, AsksOnTheMenuAndNeverQuitsFromAPanel) {
    // The settings reopen the consent, as the start screen installs it.
    AdPreferencesAction(tw) = [w = &tw.world()] {
        w->Instantiate(screens::ConsentPanelTemplate(), w->FindWithTag("Canvas"));
    };
    Load(screens::kMainMenuScreen);

    Press(rt::Key::Escape);
    EXPECT_FALSE(tw->QuitRequested()) << "the menu asks first";
    ASSERT_NE(tw->FindByName("QuitConfirmPanel"), nullptr);
    Press(rt::Key::Escape);
    EXPECT_EQ(tw->FindByName("QuitConfirmPanel"), nullptr) << "a second Escape answers Cancel";
    EXPECT_FALSE(tw->QuitRequested());

    OpenSettings();
    Click("AdPreferences");
    tw.Advance(1);
    ASSERT_NE(tw->FindByName("ConsentPanel"), nullptr);
    for (int i = 0; i < 2; ++i) {
        Press(rt::Key::Escape);
        EXPECT_EQ(tw->FindByName("QuitConfirmPanel"), nullptr) << "Escape on the consent never reaches the menu";
    }
    EXPECT_FALSE(tw->QuitRequested());
    EXPECT_NE(tw->FindByName("ConsentPanel"), nullptr) << "the consent is answered by its own buttons";
    tw->Destroy(tw->FindByName("ConsentPanel"));
    tw.Step();

    Press(rt::Key::Escape);
    Click("Quit");
    EXPECT_TRUE(tw->QuitRequested()) << "the question's Quit closes the game";
}

TEST_F(Escape, OnTheOfferOfTurnsTheHeldPieceStaysWhereTheArrowsPutIt) {
    tw->CreateObject("KeyboardFocus")->AddComponent<FocusNavigator>()->Object()->MarkSurvive();
    Load(screens::kGameScreen);
    KeyboardPlacement* keys = KeyboardPlacement::Instance(tw).Get();
    ASSERT_NE(keys, nullptr);
    keys->DeckObject(0)->GetComponent<Deck>()->Clear();
    keys->DeckObject(0)->GetComponent<Deck>()->CreateItems(1, {3, 5});  // two cells: it can turn
    DealManager::Instance(tw)->rotationLeft = 0;
    tw.Advance(0.5);

    Press(rt::Key::Deck1);
    for (rt::Key k : {rt::Key::Right, rt::Key::Right, rt::Key::Down, rt::Key::Down, rt::Key::Down}) Press(k);
    ASSERT_EQ(keys->Lifted(), 0);
    const XY cursor = keys->Cursor();
    const rt::Vec3 at = keys->DeckObject(0)->WorldPosition();

    Press(rt::Key::Rotate);  // no turn left: the offer of more opens
    ASSERT_NE(tw->FindByName("MessagePanel"), nullptr);
    Press(rt::Key::Escape);
    tw.Advance(0.5);
    EXPECT_EQ(tw->FindByName("MessagePanel"), nullptr) << "Escape closed the offer";
    EXPECT_EQ(keys->Lifted(), 0) << "the piece is still held";
    EXPECT_EQ(keys->Cursor().posx, cursor.posx);
    EXPECT_EQ(keys->Cursor().posy, cursor.posy);
    EXPECT_NEAR(keys->DeckObject(0)->WorldPosition().x, at.x, 0.5f);
    EXPECT_NEAR(keys->DeckObject(0)->WorldPosition().y, at.y, 0.5f);
    EXPECT_EQ(tw->ActiveScreenName(), screens::kGameScreen);

    Press(rt::Key::Enter);  // and it goes down where it was held
    EXPECT_EQ(keys->Lifted(), -1);
    EXPECT_FALSE(keys->DeckObject(0)->GetComponent<Deck>()->HasCells());
}

}  // namespace
}  // namespace veltrane
