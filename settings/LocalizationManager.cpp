#include "settings/LocalizationManager.h"

#include <nlohmann/json.hpp>

#include "runtime/DataFolder.h"
#include "runtime/GameObject.h"
#include "runtime/JsonLimits.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/SafeFile.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"
#include "settings/AssetFolder.h"
#include "settings/PreferenceKeys.h"
#include "settings/SettingsChannels.h"

namespace veltrane {

std::string LocalizationManager::CurrentLanguage(rt::World& world) {
    const LocalizationManager* manager = Instance(world).Get();
    return manager ? manager->currentLanguage : std::string();
}

void LocalizationManager::Awake() {
    if (!rt::RegisterSingleInstance(this)) return;
    Object()->MarkSurvive();
}

void LocalizationManager::Start() {
    LoadLocalizedText();
    rt::PreferenceStore& store = GetWorld().Prefs();
    if (store.HasKey(prefs::kLanguage)) {
        // A stored name that matches no language becomes English, and SetLanguage then writes
        // "English" over it.
        SetLanguage(MyLanguage(store.GetString(prefs::kLanguage)));
    } else {
        // SetLanguage stores the language found here, so once that is saved, later starts take the
        // branch above and no longer follow the device.
        SetLanguage(LanguageOfLocale(GetWorld().Device().language));
    }
}

void LocalizationManager::LoadLocalizedText() {
    const std::string folder = resourceFolder.empty() ? AssetFolder() : resourceFolder;
    const std::string path = folder + "/languageData.json";
    // Cleared before the read, so a failed read leaves an empty table instead of the earlier
    // texts.
    languageItem.clear();
    // Shipped with the game, so it may be a link (a packaged install); still a regular file of a sane size.
    if (auto text = rt::safefile::ReadRegular(path, kMaxTableBytes, true)) {
        LoadTable(text.bytes);
    } else {
        rt::Log::Error("Cannot read the text table " + path + ": " + text.error);
    }
    rt::Log::Info("Data loaded, dictionary contains: " + std::to_string(languageItem.size()) + " entries");
    // Even without a table the game goes on; every text then reads as missing.
    isReady = true;
}

size_t LocalizationManager::LoadTable(std::string_view jsonText) {
    std::string why;
    const auto parsed = rt::ParseJson<nlohmann::json>(jsonText, {kMaxTableBytes, 4}, why);
    if (!parsed || !parsed->is_object()) {
        rt::Log::Error("The text table is damaged: " + (parsed ? std::string("not a JSON object") : why));
        return 0;
    }
    for (const auto& [key, entry] : parsed->items()) {
        if (!entry.is_object()) {
            rt::Log::Error("The text table entry " + key + " is not an object; left out");
            continue;
        }
        // Entries merge into what is already loaded: a text for the same key and language replaces
        // the earlier one. An entry without a single string still creates its key, so it counts in
        // the returned size.
        auto& texts = languageItem[key];
        for (const auto& [language, text] : entry.items())
            if (text.is_string()) texts[language] = text.get<std::string>();
    }
    return languageItem.size();
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
    // find, unlike operator[], adds no empty entry for an unknown key and works in a const method.
    auto it = languageItem.find(key);
    if (it == languageItem.end()) return missingTextString;
    const auto& texts = it->second;
    if (auto t = texts.find(currentLanguage); t != texts.end()) return t->second;
    // An entry without the current language falls back to English, then to the missing text.
    if (auto t = texts.find("English"); t != texts.end()) return t->second;
    return missingTextString;
}

void LocalizationManager::SetLanguage(Language language) {
    const std::string name = LanguageName(language);
    GetWorld().Prefs().SetString(prefs::kLanguage, name);
    currentLanguage = name;
    // The whole interface follows at once: rows and panels mirror for a right-to-left language.
    GetWorld().SetMirroredLayout(mirrorRightToLeft && IsRightToLeft(language));
    SettingsChannels::Of(GetWorld()).language.Raise(currentLanguage);
}

Language LocalizationManager::MyLanguage(const std::string& language) {
    for (Language l : kAllLanguages)
        if (language == LanguageName(l)) return l;
    return Language::English;
}

std::string Localize(rt::World& world, const std::string& key) {
    if (LocalizationManager* manager = LocalizationManager::Instance(world).Get())
        return manager->GetLocalizedValue(key);
    return "Localized text not found";
}

// Works in a single pass and does not scan inserted arguments again, so an argument that itself
// contains "{0}" appears as written. For example, "{0} of {1}" with "3" and "9" gives "3 of 9".
std::string FormatText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const size_t close = pattern[i] == '{' ? pattern.find('}', i + 1) : std::string::npos;
        // Accepts one or two digits between the braces: for "{12}" close - i is 3, while "{123}"
        // gives 4 and is copied as text. The digit test must stop exactly at the closing brace, so
        // stoul gets digits only, and too few of them to overflow.
        if (close != std::string::npos && close > i + 1 && close - i <= 3 &&
            pattern.find_first_not_of("0123456789", i + 1) == close) {
            const size_t index = std::stoul(pattern.substr(i + 1, close - i - 1));
            if (index < args.size()) {
                out += args[index];
                // Moves to the closing brace; the loop's ++i then steps past it.
                i = close;
                continue;
            }
        }
        // Copies just this one character, so a placeholder may still begin at the next: "{{0}"
        // with "5" gives "{5".
        out += pattern[i];
    }
    return out;
}

std::string KeptLeftToRight(const std::string& text) {
    static constexpr const char* kLeftToRightMark = "\u200E";
    return kLeftToRightMark + text + kLeftToRightMark;
}

}  // namespace veltrane
