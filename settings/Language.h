#pragma once
// The nine interface languages, named in the text table and in the preference store exactly
// as their enumerators are spelt.
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane {

enum class Language : int32_t {
    English = 0,
    French = 1,
    German = 2,
    Spanish = 3,
    Portuguese = 4,
    Russian = 5,
    Arabic = 6,
    Turkish = 7,
    Ukrainian = 8,
};

inline constexpr Language kAllLanguages[] = {
    Language::English, Language::French, Language::German,  Language::Spanish,   Language::Portuguese,
    Language::Russian, Language::Arabic, Language::Turkish, Language::Ukrainian,
};

/// "English", "French", ...; "English" for a value outside the nine.
const char* LanguageName(Language language);
/// The language's name in its own script, as its selection button shows it.
const char* NativeLanguageName(Language language);
/// Whether the language is written right to left, so the interface is laid out mirrored.
constexpr bool IsRightToLeft(Language language) { return language == Language::Arabic; }
/// The language of a device locale such as "pt_BR.UTF-8" or "de"; English for any other.
Language LanguageOfLocale(std::string_view locale);

}  // namespace veltrane
