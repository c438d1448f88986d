#include "settings/Language.h"

#include <cctype>

namespace veltrane {

const char* LanguageName(Language language) {
    switch (language) {
        case Language::English: return "English";
        case Language::French: return "French";
        case Language::German: return "German";
        case Language::Spanish: return "Spanish";
        case Language::Portuguese: return "Portuguese";
        case Language::Russian: return "Russian";
        case Language::Arabic: return "Arabic";
        case Language::Turkish: return "Turkish";
        case Language::Ukrainian: return "Ukrainian";
    }
    // Reached only by a value cast from outside the enumerators.
    return "English";
}

const char* NativeLanguageName(Language language) {
    switch (language) {
        case Language::French: return "Français";
        case Language::German: return "Deutsch";
        case Language::Spanish: return "Español";
        case Language::Portuguese: return "Português";
        case Language::Russian: return "Русский";
        case Language::Arabic: return "\u0639\u0631\u0628\u0649";
        case Language::Turkish: return "Türkçe";
        case Language::Ukrainian: return "Українська";
        default: return "English";
    }
}

Language LanguageOfLocale(std::string_view locale) {
    // The language code is what comes before the territory, the encoding or the modifier.
    const size_t end = locale.find_first_of("_.@-");
    // Without a separator, end is npos and substr keeps the whole string, so "de" stays "de";
    // "pt_BR.UTF-8" is cut at index 2 and gives "pt".
    std::string code(locale.substr(0, end));
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code == "ar") return Language::Arabic;
    if (code == "fr") return Language::French;
    if (code == "de") return Language::German;
    if (code == "pt") return Language::Portuguese;
    if (code == "ru") return Language::Russian;
    if (code == "es") return Language::Spanish;
    if (code == "tr") return Language::Turkish;
    if (code == "uk") return Language::Ukrainian;
    // "en", an empty locale and unlisted codes all end here.
    return Language::English;
}

}  // namespace veltrane
