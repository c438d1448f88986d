// The interface language: the stored choice, else the device language, else English; lookups
// and the texts that follow a change of language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "settings/LanguageSelectionButton.h"
#include "settings/LocalizationManager.h"
#include "settings/LocalizedText.h"
#include "settings/NumberText.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane {
namespace {

// Runs the language manager and the components that follow it in headless worlds, where a start-up
// or a change of language takes effect on a step. StartManager creates the manager and steps once,
// and in that step the table is loaded and the language settled, so device and store values have
// to be set before it is called. MakeText adds a text that gets its words on a later step. The
// current language is read through a static call, and the choice itself lives in the store under
// "language".
LocalizationManager* StartManager(rt::TestWorld& tw) {
    auto* manager = tw->CreateObject("Localization")->AddComponent<LocalizationManager>();
    tw.Step();
    return manager;
}

rt::Text* MakeText(rt::TestWorld& tw, const std::string& key) {
    auto* obj = tw->CreateObject("Text " + key);
    auto* text = obj->AddComponent<rt::Text>();
    obj->AddComponent<LocalizedText>(key);
    return text;
}

TEST(Localization, LoadsTheShippedTable) {
    rt::TestWorld tw;
    auto* manager = StartManager(tw);
    EXPECT_TRUE(manager->GetIsReady());
    // A lower bound, so entries can be added to the table without touching this test, while losing
    // enough to fall below 124 fails it.
    EXPECT_GE(manager->languageItem.size(), 124u);
    EXPECT_TRUE(tw.LogContains("Data loaded, dictionary contains: " + std::to_string(manager->languageItem.size()) +
                               " entries"));
    // A lookup that misses returns the not-found text rather than an empty string, so comparing
    // with that text is how presence is tested.
    for (const char* key : {"easy", "normal", "hard", "yesText", "noText", "rotation_is_not_enabled", "noVideo"})
        EXPECT_NE(manager->GetLocalizedValue(key), "Localized text not found") << key;
}

TEST(Localization, TheLanguageComesFromTheStoreElseTheDevice) {
    struct Case {
        const char* device;
        const char* stored;  // null: nothing stored
        const char* language;
    };
    const Case cases[] = {
        {"pt_BR.UTF-8", nullptr, "Portuguese"}, {"it_IT", nullptr, "English"},      {"ar_EG.UTF-8", nullptr, "Arabic"},
        {"uk", nullptr, "Ukrainian"},           {"tr_TR@euro", nullptr, "Turkish"}, {"C", nullptr, "English"},
        {"fr_FR", "french", "English"},         {"pt_BR", "German", "German"},      {"de_DE", "", "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " / " + (c.stored ? c.stored : "-"));
        rt::TestWorld tw;
        tw->Device().language = c.device;
        if (c.stored) tw.Prefs().SetString("language", c.stored);
        StartManager(tw);
        EXPECT_EQ(LocalizationManager::CurrentLanguage(tw), c.language);
        EXPECT_EQ(tw.Prefs().GetString("language"), c.language) << "the decision is stored";
    }
}

TEST(Localization, TheDeviceIsAskedOnlyWhileNothingIsStored) {
    std::string dir;
    {
        rt::TestWorld first;
        first->Device().language = "pt_BR.UTF-8";
        StartManager(first);
        first.Prefs().Flush();
        dir = first.DataDir();
        rt::TestWorld::Options keep;
        keep.dataDir = dir;
        rt::TestWorld second(keep);
        second->Device().language = "ru_RU";
        StartManager(second);
        EXPECT_EQ(LocalizationManager::CurrentLanguage(second), "Portuguese");
    }
}

TEST(Localization, MissingKeysAndEntriesShowTheFallbacks) {
    rt::TestWorld tw;
    auto* manager = StartManager(tw);
    auto* text = MakeText(tw, "no_such_key");
    tw.Step();
    EXPECT_EQ(text->text, "Localized text not found");

    // An entry without the current language falls back to English.
    manager->LoadTable(R"({"partial": {"English": "Only English"}})");
    // The entry loaded above has no Turkish text, so this lookup reaches the English one; the
    // not-found text is for a key such as "no_such_key" that has no entry.
    manager->SetLanguage(Language::Turkish);
    EXPECT_EQ(manager->GetLocalizedValue("partial"), "Only English");
}

TEST(Localization, ADamagedTableIsLoggedAndTheGameGoesOn) {
    veltrane::testlog::ExpectLoggedError("text table");
    for (const std::string& content :
         {std::string("{\"easy\": {\"English\": "), std::string("[1, 2]"),
          std::string(R"({"easy": "Easy", "hard": {"English": 5, "French": "Difficile"}})")}) {
        SCOPED_TRACE(content);
        rt::TestWorld tw;
        tw.Data().Write("/languageData.json", content);
        auto* manager = tw->CreateObject("Localization")->AddComponent<LocalizationManager>();
        manager->resourceFolder = tw.DataDir();
        tw.Step();
        EXPECT_TRUE(manager->GetIsReady()) << "the start-up screen must not wait forever";
        EXPECT_TRUE(tw.LogContains("ERROR:"));
        EXPECT_EQ(manager->GetLocalizedValue("easy"), "Localized text not found");
    }
    rt::TestWorld tw;
    auto* manager = tw->CreateObject("Localization")->AddComponent<LocalizationManager>();
    manager->resourceFolder = tw.DataDir() + "/nowhere";
    tw.Step();
    EXPECT_TRUE(manager->GetIsReady());
    EXPECT_TRUE(tw.LogContains("Data loaded, dictionary contains: 0 entries"));
}

TEST(Localization, AChosenLanguageReachesEveryShownTextInTheSameFrame) {
    rt::TestWorld tw;
    tw->Device().language = "en_GB";
    auto* manager = StartManager(tw);
    std::vector<rt::Text*> texts = {MakeText(tw, "music"), MakeText(tw, "sound"), MakeText(tw, "settings")};

    auto* buttonObj = tw->CreateObject("German");
    buttonObj->AddComponent<rt::Button>();
    buttonObj->AddComponent<LanguageSelectionButton>(Language::German);
    auto* label = tw->CreateObject("Label", buttonObj)->AddComponent<rt::Text>();
    tw.Step();
    EXPECT_EQ(label->text, "Deutsch");
    EXPECT_EQ(texts[0]->text, manager->languageItem["music"]["English"]);

    buttonObj->GetComponent<rt::Button>()->Click();
    EXPECT_EQ(tw.Prefs().GetString("language"), "German");
    for (auto* t : texts) EXPECT_NE(t->text, "Localized text not found");
    EXPECT_EQ(texts[0]->text, manager->languageItem["music"]["German"]);
    EXPECT_EQ(texts[1]->text, manager->languageItem["sound"]["German"]);
    EXPECT_EQ(texts[2]->text, manager->languageItem["settings"]["German"]);
    EXPECT_EQ(label->text, "Deutsch") << "a language button keeps its own name";
}

TEST(Localization, ButtonsShowEachLanguageInItsOwnScript) {
    rt::TestWorld tw;
    const std::vector<std::pair<Language, std::string>> names = {
        {Language::English, "English"},
        {Language::French, "Français"},
        {Language::German, "Deutsch"},
        {Language::Spanish, "Español"},
        {Language::Portuguese, "Português"},
        {Language::Russian, "Русский"},
        {Language::Arabic, "\u0639\u0631\u0628\u0649"},
        {Language::Turkish, "Türkçe"},
        {Language::Ukrainian, "Українська"},
        {static_cast<Language>(42), "English"},
    };
    std::vector<rt::Text*> labels;
    for (auto& [language, name] : names) {
        auto* obj = tw->CreateObject(name);
        obj->AddComponent<rt::Button>();
        obj->AddComponent<LanguageSelectionButton>(language);
        labels.push_back(tw->CreateObject("Label", obj)->AddComponent<rt::Text>());
    }
    tw->CreateObject("Childless")->AddComponent<LanguageSelectionButton>(Language::Russian);
    tw.Step();
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(labels[i]->text, names[i].second);
}

// Each language writes a count its own way: its digits, its separator of thousands (a narrow or
// a plain no-break space where it is a space, so a number never breaks over two lines).
TEST(Localization, CountsAreWrittenTheLanguagesWay) {
    const struct {
        Language language;
        const char* text;
    } cases[] = {
        {Language::English, "48,210"},
        {Language::French, "48\u202F210"},
        {Language::German, "48.210"},
        {Language::Spanish, "48.210"},
        {Language::Portuguese, "48.210"},
        {Language::Russian, "48\u00A0210"},
        {Language::Arabic, "\u0664\u0668\u066C\u0662\u0661\u0660"},
        {Language::Turkish, "48.210"},
        {Language::Ukrainian, "48\u00A0210"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText(48210, c.language), c.text) << LanguageName(c.language);
    EXPECT_EQ(NumberText(7, Language::German), "7");
    EXPECT_EQ(NumberText(1234567, Language::English), "1,234,567");
}

}  // namespace
}  // namespace veltrane
