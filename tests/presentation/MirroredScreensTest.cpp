// In Arabic the screens and panels as players get them are laid out mirrored — close buttons
// on the left, rows starting from the right, texts aligned to the right, sliders running from
// the right, the keyboard's arrows going the way the player sees — while the board and the decks
// stay as they are; back in English the layout is exactly what it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screens/GamePanels.h"
#include "app/screens/HowToScreen.h"
#include "app/screens/MainMenuScreen.h"
#include "presentation/gameover/GameOverManager.h"
#include "presentation/navigation/FocusNavigator.h"
#include "presentation/panels/MessagePanel.h"
#include "presentation/panels/SettingsPanel.h"
#include "runtime/KeyInput.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizationManager.h"
#include "tests/presentation/AuthoredScreens.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane {
namespace {

constexpr float kMiddle = 540;  // of the 1080 units wide surface

struct MirroredScreens : AuthoredScreens {
    void Speak(Language language) {
        LocalizationManager::Instance(tw)->SetLanguage(language);
        tw.Step();
    }
    rt::GameObject* Open(const rt::TemplatePtr& panel) {
        rt::GameObject* p = tw->Instantiate(panel, tw->FindWithTag("Canvas"));
        tw.Advance(1);  // slid in and resting
        opened = p;
        return p;
    }
    /// In the panel opened last first (the game screen has a Home button too), else anywhere.
    rt::GameObject* Find(const std::string& name) {
        rt::GameObject* o = opened ? opened->FindChild(name) : nullptr;
        if (!o) o = tw->FindByName(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    float X(const std::string& name) {
        rt::GameObject* o = Find(name);
        return o ? o->WorldMatrix().Apply({0, 0}).x : 0;
    }
    /// Every object's laid-out placement.
    std::vector<std::pair<rt::Ref<rt::GameObject>, rt::Affine>> Layout() {
        std::vector<std::pair<rt::Ref<rt::GameObject>, rt::Affine>> all;
        tw->ForEachObject([&](rt::GameObject* o) { all.emplace_back(o, o->WorldMatrix()); });
        return all;
    }
    rt::Ref<rt::GameObject> opened;
};

// One screen or panel and what is expected of it. The names are looked up with Find after open has
// run, so they have to exist in what open leaves showing.
struct Case {
    const char* name;
    std::function<void(MirroredScreens&)> open;
    std::vector<const char*> leftInArabic;   // on the right in English
    std::vector<const char*> rightInArabic;  // on the left in English
    std::vector<const char*> fixed;          // where they are in both
    std::vector<const char*> textsToTheRight;
};

TEST_F(MirroredScreens, ArabicMirrorsPanelsAndScreensAndEnglishGivesBackTheExactLayout) {
    // The test changes the look outside any input and the change is polled, so the frame
    // that shows it is one nobody asked for.
    veltrane::testlog::ExpectLoggedError("a frame nobody asked for");
    const std::vector<Case> cases = {
        {"menu",
         [](MirroredScreens& s) { s.Load(screens::kMainMenuScreen); },
         {"Info", "Invite", "Settings"},
         {"Leaderboard", "Achievements"},
         {},
         {}},
        {"settings over the menu",
         [](MirroredScreens& s) {
             s.Load(screens::kMainMenuScreen);
             s.OpenSettings();
         },
         {"Close", "DayNight"},
         {"LanguageEnglish", "ThemeLabel"},
         {},
         {}},
        {"game over",
         [](MirroredScreens& s) {
             s.Load(screens::kGameScreen);
             s.Open(screens::GameOverPanelTemplate())->GetComponent<GameOverManager>()->InitiateGameOver(90, false, "");
             s.tw.Advance(1);
         },
         {"Home", "ShareScreenshot"},
         {"PlayAgain", "SeeScreenshot"},
         {"Deck0", "Deck2", "BaseEasy"},
         {}},
        {"a message over the game",
         [](MirroredScreens& s) {
             s.Load(screens::kGameScreen);
             s.Open(MessagePanelTemplate());
         },
         {"Close"},
         {"Score"},
         {"Deck0", "RotationIndicator2"},
         {}},
        {"instructions",
         [](MirroredScreens& s) { s.Load(screens::kHowToScreen); },
         {"Rule1"},
         {"Home", "Step1"},
         {},
         {"Rule1", "Rule5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Speak(Language::English);
        c.open(*this);
        std::vector<float> english;
        for (const auto& list : {c.leftInArabic, c.rightInArabic, c.fixed})
            for (const char* name : list) english.push_back(X(name));
        for (const char* name : c.leftInArabic) EXPECT_GT(X(name), kMiddle) << name;
        for (const char* name : c.rightInArabic) EXPECT_LT(X(name), kMiddle) << name;
        const auto before = Layout();

        Speak(Language::Arabic);
        size_t i = 0;
        for (const char* name : c.leftInArabic) EXPECT_NEAR(X(name), 2 * kMiddle - english[i++], 0.5f) << name;
        for (const char* name : c.rightInArabic) EXPECT_NEAR(X(name), 2 * kMiddle - english[i++], 0.5f) << name;
        for (const char* name : c.fixed) EXPECT_EQ(X(name), english[i++]) << name << " keeps its place";
        for (const char* name : c.textsToTheRight) {
            rt::GameObject* o = Find(name);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->GetComponent<rt::Text>()->ShownAlignment(), rt::TextAlign::Right) << name;
        }

        Speak(Language::English);
        const auto after = Layout();
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k) {
            const rt::GameObject* o = before[k].first.Get();
            ASSERT_EQ(after[k].first.Get(), o);
            const rt::Affine &a = before[k].second, &b = after[k].second;
            EXPECT_TRUE(a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty)
                << (o ? o->Name() : "gone") << " is not back where it was";
        }
    }
}

TEST_F(MirroredScreens, ChoosingArabicInTheSettingsMirrorsThePanelAtOnce) {
    Load(screens::kMainMenuScreen);
    OpenSettings();
    const float english = X("Close");
    Click("LanguageArabic");
    EXPECT_NEAR(X("Close"), 2 * kMiddle - english, 0.5f) << "the open panel itself turns round";
    EXPECT_TRUE(Find("MusicSlider")->GetComponent<rt::Slider>()->RunsFromRight());
    Click("LanguageFrench");
    EXPECT_EQ(X("Close"), english);

    LocalizationManager::Instance(tw)->mirrorRightToLeft = false;
    Click("LanguageArabic");
    EXPECT_EQ(X("Close"), english) << "with the mirror switched off Arabic keeps the layout";
}

TEST_F(MirroredScreens, TheKeyboardsArrowsGoTheWayThePlayerSees) {
    tw->CreateObject("KeyboardFocus")->AddComponent<FocusNavigator>()->Object()->MarkSurvive();
    auto* focus = tw->FindByName("KeyboardFocus")->GetComponent<FocusNavigator>();
    auto press = [&](rt::Key key) {
        rt::KeyInput::Of(tw.world()).Press({key});
        tw.Step();
    };
    auto focusOn = [&](const char* name) {
        press(rt::Key::Tab);
        for (int i = 0; i < 30 && !(focus->Focused().object.Get() && focus->Focused().object->Name() == name); ++i)
            press(rt::Key::Tab);
        ASSERT_NE(focus->Focused().object.Get(), nullptr);
        ASSERT_EQ(focus->Focused().object->Name(), name);
    };

    for (Language language : {Language::English, Language::Arabic}) {
        SCOPED_TRACE(LanguageName(language));
        Speak(language);
        Load(screens::kMainMenuScreen);
        // In the row of round buttons, the arrow towards a neighbour's side reaches it.
        const bool rateOnTheRight = X("Rate") > X("Leaderboard");
        EXPECT_EQ(rateOnTheRight, language == Language::English);
        focusOn("Leaderboard");
        press(rateOnTheRight ? rt::Key::Right : rt::Key::Left);
        EXPECT_EQ(focus->Focused().object->Name(), "Rate");
        press(rateOnTheRight ? rt::Key::Left : rt::Key::Right);
        EXPECT_EQ(focus->Focused().object->Name(), "Leaderboard");

        // A slider's knob follows the arrow.
        OpenSettings();
        focusOn("MusicSlider");
        auto* slider = Find("MusicSlider")->GetComponent<rt::Slider>();
        slider->SetValue(0.5f);
        press(rt::Key::Left);
        EXPECT_EQ(slider->Value() > 0.5f, language == Language::Arabic) << slider->Value();
    }
}

}  // namespace
}  // namespace veltrane
