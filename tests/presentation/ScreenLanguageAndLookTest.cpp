// The screens as players get them follow the settings live: a language change reaches every
// shown word of the menu, the game screen and its panels in the same frame, the night toggle
// recolours the open game screen in the same frame, and at rest the followers do no work.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/screens/EngagementPanels.h"
#include "app/screens/GamePanels.h"
#include "app/screens/MainMenuScreen.h"
#include "app/screens/Screens.h"
#include "core/board/Base.h"
#include "core/board/GridCell.h"
#include "core/flow/GameController.h"
#include "presentation/Theme.h"
#include "presentation/board/PieceStyle.h"
#include "presentation/board/ValueAid.h"
#include "presentation/loading/LoadingViewItem.h"
#include "presentation/panels/SettingsPanel.h"
#include "presentation/panels/SettingsWiring.h"
#include "presentation/panels/ShareNotice.h"
#include "presentation/theme/DayNightButton.h"
#include "presentation/theme/GamePanelBackGround.h"
#include "presentation/theme/SetTextColor.h"
#include "presentation/theme/SettingToggle.h"
#include "presentation/theme/ThemeFollowing.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizationManager.h"
#include "settings/LocalizedText.h"
#include "settings/SettingsHolder.h"
#include "settings/VolumeController.h"
#include "settings/VolumeSliderScript.h"
#include "tests/presentation/AuthoredScreens.h"
#include "tests/support/LoggedErrors.h"

namespace {

using namespace veltrane;

// Adds panel opening to the authored screens. Open hangs the new panel under the object tagged
// Canvas, so a screen must be loaded first, and it runs one step before returning the panel.
struct ScreenFixture : AuthoredScreens {
    rt::GameObject* Open(const rt::TemplatePtr& panel) {
        rt::GameObject* p = tw->Instantiate(panel, tw->FindWithTag("Canvas"));
        tw.Step();
        return p;
    }
};

// Visits the object, then its children, depth first. An inactive object ends its whole branch,
// which is how hidden texts stay out of the language check. The visitor must not add or remove
// children, since the loop is still running over them.
void Walk(rt::GameObject* o, const std::function<void(rt::GameObject*)>& visit) {
    if (!o->ActiveInHierarchy()) return;
    visit(o);
    for (rt::GameObject* child : o->Children()) Walk(child, visit);
}

/// Every shown text with a letter in it (numbers and signs are not words).
std::vector<rt::Text*> ShownWords(rt::World& world) {
    std::vector<rt::Text*> found;
    for (const auto& root : world.Roots())
        Walk(root.get(), [&](rt::GameObject* o) {
            rt::Text* t = o->GetComponent<rt::Text>();
            if (!t) return;
            // One letter is enough: "+81" is skipped, "Level 3" is taken once. Bytes from 0x80 up
            // belong to non-ASCII characters in UTF-8, so Cyrillic and Arabic words count too. The
            // unsigned char matters because std::isalpha is undefined for negative values.
            for (unsigned char c : t->text)
                if (std::isalpha(c) || c >= 0x80) {
                    found.push_back(t);
                    return;
                }
        });
    return found;
}

TEST_F(ScreenFixture, ALanguageChangeReachesEveryShownWordInTheSameFrame) {
    // Names read the same in every language: the game's and the language buttons' own.
    const std::set<std::string> names = {"Veltrane",  "English", "Français", "Deutsch", "Español",
                                         "Português", "Русский", "عربى",     "Türkçe",  "Українська"};
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"menu", [&] { Load(screens::kMainMenuScreen); }},
        {"menu and settings",
         [&] {
             Load(screens::kMainMenuScreen);
             Open(SettingsPanelTemplate());
         }},
        {"game", [&] { Load(screens::kGameScreen); }},
        {"game and its panels",
         [&] {
             Load(screens::kGameScreen);
             Open(screens::GameOverPanelTemplate());
             Open(screens::AchievementPanelTemplate());
         }},
        {"menu and its engagement panels",
         [&] {
             Load(screens::kMainMenuScreen);
             Open(screens::InfoPanelTemplate());
             Open(screens::RatePanelTemplate());
         }},
    };
    for (const auto& [name, open] : cases) {
        SCOPED_TRACE(name);
        LocalizationManager::Instance(tw)->SetLanguage(Language::English);
        open();
        std::vector<std::pair<rt::Text*, std::string>> english;
        for (rt::Text* t : ShownWords(tw.world())) english.emplace_back(t, t->text);
        ASSERT_GE(english.size(), 3u);

        LocalizationManager::Instance(tw)->SetLanguage(Language::Russian);
        for (const auto& [text, before] : english) {
            EXPECT_NE(text->text, "Localized text not found") << text->Object()->Name();
            if (names.count(before)) continue;
            EXPECT_NE(text->text, before) << text->Object()->Name() << " still shows its English text";
        }
    }
}

TEST_F(ScreenFixture, TheSettingsControlsNeverOverlapEvenWithTheAdPreferencesAndTheAccount) {
    AdPreferencesAction(tw) = [] {};
    Load("Game");
    LoginManager::Instance(tw)->user = cloud::Account{"someone", "Ann"};  // signed in: the deletion is offered
    rt::GameObject* card = Open(SettingsPanelTemplate())->FindChild("Card");
    ASSERT_NE(card->FindChild("AdPreferences"), nullptr);
    ASSERT_NE(card->FindChild("DeleteAccount"), nullptr);
    struct Box {
        std::string name;
        float left, right, bottom, top;
    };
    std::vector<Box> boxes;
    for (rt::GameObject* o : card->Children()) {
        if (!o->GetComponent<rt::Button>()) continue;
        const rt::Vec3 p = o->LocalPosition();
        const rt::Vec2 half = o->Size() * 0.5f;
        boxes.push_back({o->Name(), p.x - half.x, p.x + half.x, p.y - half.y, p.y + half.y});
        EXPECT_GE(boxes.back().bottom, -card->Size().y / 2) << o->Name() << " inside the card";
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            const bool apart = a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
}

TEST_F(ScreenFixture, TheNightToggleRecoloursTheOpenGameScreenInTheSameFrame) {
    Load(screens::kGameScreen);
    rt::GameObject* canvas = tw->FindWithTag("Canvas");
    rt::GameObject* panel = tw->FindWithTag("GamePanel");
    auto* controller = tw->FindWithTag("GameController")->GetComponent<GameController>();
    rt::GameObject* cell = controller->MyBase()->Cell(0, 0);
    rt::GameObject* litCell = controller->MyBase()->Cell(1, 0);
    litCell->GetComponent<GridCell>()->SetHLState(true);

    struct Part {
        const char* name;
        std::function<rt::Color()> color;
        std::function<rt::Color(const Palette&)> expected;
    };
    auto image = [](rt::GameObject* o) { return [o] { return o->GetComponent<rt::Image>()->color; }; };
    auto text = [](rt::GameObject* o) { return [o] { return o->GetComponent<rt::Text>()->color; }; };
    const std::vector<Part> parts = {
        {"background", image(canvas->FindChild("Background")), [](const Palette& p) { return p.background; }},
        {"board frame", image(panel->FindChild("BoardFrame")), [](const Palette& p) { return p.boardFrame; }},
        {"cell", image(cell), [](const Palette& p) { return p.cellEmpty; }},
        {"lit cell", image(litCell), [](const Palette& p) { return p.cellLit; }},
        {"deck well", image(panel->FindChild("DeckRow")->FindChild("DeckSlot0")->FindChild("Well")),
         [](const Palette& p) { return p.deckSlot; }},
        {"score card", image(panel->FindChild("Score")->FindChild("Card")), [](const Palette& p) { return p.surface; }},
        {"score", text(panel->FindChild("Score")->FindChild("Numbers")->FindChild("Score1")),
         [](const Palette& p) { return p.text; }},
        {"home button", image(panel->FindChild("Home")), [](const Palette& p) { return p.surface; }},
    };
    for (const Part& part : parts) EXPECT_EQ(part.color(), part.expected(Theme::Day())) << part.name;

    SettingsHolder::Instance(tw)->ToggleNight();
    for (const Part& part : parts) EXPECT_EQ(part.color(), part.expected(Theme::Night())) << part.name;
    EXPECT_EQ(cell->GetComponent<GridCell>()->hlColor, Theme::Night().cellLit);

    SettingsHolder::Instance(tw)->ToggleNight();
    for (const Part& part : parts) EXPECT_EQ(part.color(), part.expected(Theme::Day())) << part.name << ", day again";
}

// The look, the language, the volumes, the switches and the pieces' values are announced, the
// share notice is kept on top by the tree and the loading overlay goes with its requester:
// nothing that follows them asks again each frame, so a frame at rest calls none of them.
TEST_F(ScreenFixture, AtRestNoFollowerOfTheSettingsIsCalled) {
    Load(screens::kGameScreen);
    Open(SettingsPanelTemplate());
    tw.Advance(1);
    const auto follows = [](const rt::Component* c) {
        return dynamic_cast<const ThemeFollowing*>(c) || dynamic_cast<const SetTextColor*>(c) ||
               dynamic_cast<const GamePanelBackGround*>(c) || dynamic_cast<const LocalizedText*>(c) ||
               dynamic_cast<const SettingToggle*>(c) || dynamic_cast<const DayNightButton*>(c) ||
               dynamic_cast<const LanguageButtonHighlight*>(c) || dynamic_cast<const VolumeSliderScript*>(c) ||
               dynamic_cast<const VolumeController*>(c) || dynamic_cast<const ValueAid*>(c) ||
               dynamic_cast<const PieceStyle*>(c) || dynamic_cast<const ShareNotice*>(c) ||
               dynamic_cast<const LoadingViewItem*>(c);
    };
    int followers = 0;
    tw->ForEachObject([&](rt::GameObject* o) {
        if (!o->ActiveInHierarchy()) return;  // an inactive object's components are not called at all
        for (const auto& c : o->Components()) {
            if (!c->Enabled() || !follows(c.get())) continue;
            ++followers;
            EXPECT_FALSE(c->UpdatesEachFrame()) << o->Name() << " still asks each frame";
        }
    });
    EXPECT_GT(followers, 50);
}

// The real loop sleeps whenever the world needs no frame: a screen that changed its picture in
// such a step would freeze on the player's screen.
TEST_F(ScreenFixture, TheMenuAndTheGameScreenAskForEveryFrameThatChangesThem) {
    // Three seconds on each screen give its opening animations and timed changes a chance to run
    // before the violations are read.
    Load(screens::kMainMenuScreen);
    tw.Advance(3);
    Load(screens::kGameScreen);
    tw.Advance(3);
    EXPECT_EQ(tw.StillnessViolations(), 0);
}

}  // namespace
