// The day and night look: the toggle, themed texts and themed images follow the flag a frame
// after it changes, and whatever opens later starts in the right look.
#include <gtest/gtest.h>

#include "presentation/Theme.h"
#include "presentation/theme/DayNightButton.h"
#include "presentation/theme/GamePanelBackGround.h"
#include "presentation/theme/SetTextColor.h"
#include "presentation/theme/ThemedImage.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/SettingsChannels.h"
#include "settings/SettingsHolder.h"

namespace veltrane {
namespace {

// Written out here instead of being read from the code under test, so a change of the themed text
// colours has to be made in both places. A placeholder has the colour of its text at a lower
// alpha, 150 instead of 255.
constexpr rt::Color kDayText{155, 38, 7, 255};
constexpr rt::Color kDayPlaceholder{155, 38, 7, 150};
constexpr rt::Color kNightText{0, 0, 0, 255};
constexpr rt::Color kNightPlaceholder{0, 0, 0, 150};

// A world with the settings holder and the day/night toggle. The panel parts stay null until a
// test calls OpenPanel, so each test decides whether the panel opens before or after a switch.
struct ThemeFixture : ::testing::Test {
    rt::TestWorld tw;
    SettingsHolder* holder = nullptr;
    DayNightButton* toggle = nullptr;
    rt::Image* smallImage = nullptr;
    rt::Text* text = nullptr;
    rt::Text* placeholder = nullptr;
    rt::Image* background = nullptr;
    rt::Image* card = nullptr;

    void SetUp() override {
        auto* settings = tw->CreateObject("Settings");
        holder = settings->AddComponent<SettingsHolder>();
        auto* button = tw->CreateObject("DayNight");
        button->AddComponent<rt::Button>();
        smallImage = tw->CreateObject("Icon", button)->AddComponent<rt::Image>(rt::Color{}, "sun");
        toggle = button->AddComponent<DayNightButton>();
        // Assigned before the first step, so the toggle has its icon when that frame runs.
        toggle->smallImage = smallImage;
        tw.Step();
    }

    // A panel opened now: a text, a placeholder, the game panel's background and a card.
    void OpenPanel() {
        auto* t = tw->CreateObject("Text");
        text = t->AddComponent<rt::Text>("x", 40);
        t->AddComponent<SetTextColor>();
        auto* p = tw->CreateObject("Placeholder");
        placeholder = p->AddComponent<rt::Text>("name", 40);
        // The flag selects the fainter placeholder colour.
        p->AddComponent<SetTextColor>(true);
        auto* b = tw->CreateObject("Background");
        background = b->AddComponent<rt::Image>(rt::Color{250, 243, 228, 255});
        // These are the sprite and colour for the night. The day colour is the one the image was
        // created with, and it has to come back after a night.
        b->AddComponent<GamePanelBackGround>("night_sky", rt::Color{28, 30, 44, 255});
        auto* c = tw->CreateObject("Card");
        card = c->AddComponent<rt::Image>();
        // A pointer to a palette member names which colour to use, not its value, so it can be
        // looked up in the day or the night palette.
        c->AddComponent<ThemedImage>(&Palette::surface);
        // One frame is all the new parts get before the tests look at them.
        tw.Step();
    }
    // Clicks the button, as a player would, instead of setting the flag, so the button's own
    // handling is covered too.
    void Toggle() { toggle->Object()->GetComponent<rt::Button>()->Click(); }
};

TEST_F(ThemeFixture, TheToggleSwitchesEveryThemedPartInTheSameFrame) {
    OpenPanel();
    EXPECT_EQ(text->color, kDayText);
    EXPECT_EQ(placeholder->color, kDayPlaceholder);
    EXPECT_EQ(background->overrideSprite, "");
    EXPECT_EQ(card->color, Theme::Day().surface);

    Toggle();
    EXPECT_TRUE(holder->NightEnabled());
    EXPECT_EQ(tw.Prefs().GetInt("nightEnabled"), 1);
    EXPECT_EQ(smallImage->overrideSprite, "moon");
    EXPECT_EQ(text->color, kNightText) << "announced, not waited for";
    EXPECT_EQ(placeholder->color, kNightPlaceholder);
    EXPECT_EQ(background->overrideSprite, "night_sky");
    EXPECT_EQ(background->color, (rt::Color{28, 30, 44, 255}));
    EXPECT_EQ(card->color, Theme::Night().surface);
    EXPECT_TRUE(Theme::IsNight(tw));

    Toggle();
    tw.Step();
    EXPECT_EQ(tw.Prefs().GetInt("nightEnabled"), 0);
    EXPECT_EQ(smallImage->overrideSprite, "");
    EXPECT_EQ(text->color, kDayText);
    EXPECT_EQ(background->overrideSprite, "");
    EXPECT_EQ(background->color, (rt::Color{250, 243, 228, 255})) << "the day colour comes back";
    EXPECT_EQ(card->color, Theme::Day().surface);
    EXPECT_FALSE(Theme::IsNight(tw));
}

TEST_F(ThemeFixture, TogglingTwiceInOneFrameChangesNothing) {
    OpenPanel();
    int raised = 0;
    auto sub = SettingsChannels::Of(tw).Night().Subscribe([&](bool) { ++raised; });
    Toggle();
    Toggle();
    tw.Step();
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(tw.Prefs().GetInt("nightEnabled"), 0);
    EXPECT_EQ(text->color, kDayText);
    EXPECT_EQ(background->overrideSprite, "");
    EXPECT_EQ(smallImage->overrideSprite, "");
}

TEST_F(ThemeFixture, APanelOpenedAtNightIsNightFromItsFirstFrame) {
    // Night comes first here. The parts are made afterwards and never see the change itself, so
    // they have to read the current look when they start.
    Toggle();
    tw.Step();
    OpenPanel();
    EXPECT_EQ(text->color, kNightText);
    EXPECT_EQ(placeholder->color, kNightPlaceholder);
    EXPECT_EQ(background->overrideSprite, "night_sky");
    EXPECT_EQ(card->color, Theme::Night().surface);
}

TEST_F(ThemeFixture, TheButtonShowsTheHoldersFlagNotAStrayStoreValue) {
    tw.Prefs().SetInt("nightEnabled", 1);  // written behind the holder's back
    tw.Step();
    EXPECT_EQ(smallImage->overrideSprite, "") << "the holder's flag decides what is shown";
    // The stored value counts when the holder starts, as the next test shows. Later it does not
    // steer the running look.
    EXPECT_FALSE(toggle->myState);
}

TEST(DayNightButton, TakesTheStoredLookAtStart) {
    rt::TestWorld night;
    night.Prefs().SetInt("nightEnabled", 3);
    auto* settings = night->CreateObject("Settings");
    auto* h = settings->AddComponent<SettingsHolder>();
    auto* b = night->CreateObject("DayNight");
    auto* icon = night->CreateObject("Icon", b)->AddComponent<rt::Image>();
    b->AddComponent<DayNightButton>()->smallImage = icon;
    night.Step();
    EXPECT_TRUE(h->NightEnabled());
    EXPECT_EQ(icon->overrideSprite, "moon");
}

TEST(NightPalette, ThemedTextsSitOnLightSurfaces) {
    // Black night texts must stay readable: every surface that carries them is light.
    auto luma = [](rt::Color c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; };
    // The weights add up to 1 and apply to the raw channels, so the scale runs from 0 for black to
    // 255 for white. It is a rough brightness, not the WCAG luminance.
    EXPECT_GT(luma(Theme::Night().surface), 150);
    EXPECT_GT(luma(Theme::Night().inset), 150) << "a well inside a card carries themed text too";
    // Titles straight on the background take a light colour at night instead.
    EXPECT_GT(luma(Theme::Night().backgroundText) - luma(Theme::Night().background), 120);
    // The difference is signed: the text must be the lighter of the two, not merely different. The
    // soft text may come closer to the background than the full one, 80 against 120.
    EXPECT_GT(luma(Theme::Night().backgroundTextSoft) - luma(Theme::Night().background), 80);
    EXPECT_LT(luma(Theme::Night().background), 60) << "low glare behind everything";
    EXPECT_LT(luma(Theme::Night().cellEmpty), luma(Theme::Day().cellEmpty));
}

}  // namespace
}  // namespace veltrane
