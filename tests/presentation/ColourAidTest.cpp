// The colour-blind aid on the game screen as players get it: the settings toggle switches the
// cells to the colour-safe palette with a shape per value on the next frame, merges keep it,
// the choice is stored, and switching it off brings the look's own colours back.
#include <gtest/gtest.h>

#include "app/screens/MainMenuScreen.h"
#include "app/screens/Screens.h"
#include "core/board/Base.h"
#include "core/board/GamePiece.h"
#include "core/flow/GameController.h"
#include "presentation/Theme.h"
#include "presentation/panels/SettingsPanel.h"
#include "presentation/panels/SettingsWiring.h"
#include "presentation/theme/ValuePalette.h"
#include "presentation/theme/ValueShapes.h"
#include "runtime/PreferenceStore.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/ColourAid.h"
#include "settings/PreferenceKeys.h"
#include "tests/presentation/AuthoredScreens.h"
#include "tests/support/LoggedErrors.h"

namespace {

using namespace veltrane;

struct ColourAidFixture : AuthoredScreens {
    GamePiece* piece = nullptr;

    void SetUp() override {
        AuthoredScreens::SetUp();
        Load(screens::kGameScreen);
        auto* controller = tw->FindWithTag("GameController")->GetComponent<GameController>();
        piece = controller->CreateBoardPiece(2, 2, 3);
        tw.Step();
    }

    rt::Color CellColor() const { return piece->Object()->GetComponent<rt::Image>()->color; }
    rt::Color NumberColor() const { return piece->Object()->GetComponentInChildren<rt::Text>(true)->color; }
    rt::GameObject* Mark() const { return piece->Object()->FindChild("ValueMark"); }
    void TapAidToggle() {
        rt::GameObject* panel = tw->Instantiate(SettingsPanelTemplate(), tw->FindWithTag("Canvas"));
        tw.Advance(1.0);
        tw.Tap(panel->FindChild("Card")->FindChild("ColourAid"));
        tw->DestroyImmediate(panel);
    }
};

TEST_F(ColourAidFixture, TheToggleSwitchesPaletteAndShapesLiveAndIsStored) {
    // The test changes the look outside any input and the change is polled, so the frame
    // that shows it is one nobody asked for.
    veltrane::testlog::ExpectLoggedError("a frame nobody asked for");
    EXPECT_EQ(CellColor(), Theme::Day().piece[3]);
    ASSERT_NE(Mark(), nullptr);
    EXPECT_FALSE(Mark()->ActiveSelf());

    TapAidToggle();
    EXPECT_TRUE(ColourAid::On(tw));
    EXPECT_EQ(tw->Prefs().GetInt(prefs::kColourAid), 1);
    tw.Step();
    EXPECT_EQ(CellColor(), ValuePalette::SafePieces()[3]);
    EXPECT_EQ(NumberColor(), ValuePalette::SafeNumbers()[3]);
    EXPECT_TRUE(Mark()->ActiveSelf());
    EXPECT_EQ(Mark()->GetComponent<rt::Image>()->sprite, theme::ValueShapeSprite(3));

    // A promotion recolours the cell from the palette in use at once, and the shape follows at
    // once too (a promotion lands in a tween's completion, after every Update of its step).
    piece->SetValue(piece->value + 1);
    EXPECT_EQ(CellColor(), ValuePalette::SafePieces()[4]);
    EXPECT_EQ(Mark()->GetComponent<rt::Image>()->sprite, theme::ValueShapeSprite(4));
    EXPECT_EQ(NumberColor(), ValuePalette::SafeNumbers()[4]);
    tw.Step();

    TapAidToggle();
    EXPECT_FALSE(ColourAid::On(tw));
    tw.Step();
    EXPECT_EQ(CellColor(), Theme::Day().piece[4]);
    EXPECT_EQ(NumberColor(), Theme::Day().number[4]);
    EXPECT_FALSE(Mark()->ActiveSelf());
}

TEST_F(ColourAidFixture, ShapesAreReadableOnTheSmallestCells) {
    // The Easy board has the smallest cells; the game's default window draws the 1080-wide
    // surface at half size. A shape needs some 16 pixels to be told from its neighbours.
    ASSERT_EQ(tw->FindWithTag("GameController")->GetComponent<GameController>()->MyBase()->size, 8);
    const float pixelsPerUnit = 540.0f / 1080.0f;
    EXPECT_GE(Mark()->Size().x * pixelsPerUnit, 16.0f) << "cell " << piece->Object()->Size().x;
}

TEST_F(ColourAidFixture, TheStoredChoiceIsReadAtStart) {
    tw->Prefs().SetInt(prefs::kColourAid, 1);
    ColourAid::Load(tw);
    EXPECT_TRUE(ColourAid::On(tw));
    tw->Prefs().SetString(prefs::kColourAid, "damaged");
    ColourAid::Load(tw);
    EXPECT_FALSE(ColourAid::On(tw));
}

}  // namespace
