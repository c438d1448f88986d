#include "settings/NumberText.h"

#include <memory>

#include <unicode/unum.h>
#include <unicode/ustring.h>

namespace veltrane {
namespace {

const char* LocaleOf(Language language) {
    switch (language) {
        case Language::French: return "fr";
        case Language::German: return "de";
        case Language::Spanish: return "es";
        case Language::Portuguese: return "pt";
        case Language::Russian: return "ru";
        case Language::Arabic: return "ar";
        case Language::Turkish: return "tr";
        case Language::Ukrainian: return "uk";
        default: return "en";
    }
}

struct CloseFormat {
    void operator()(UNumberFormat* f) const { unum_close(f); }
};

}  // namespace

std::string NumberText(std::int64_t n, Language language) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UNumberFormat, CloseFormat> format(
        unum_open(UNUM_DECIMAL, nullptr, 0, LocaleOf(language), nullptr, &status));
    UChar units[64];
    const int32_t length = U_SUCCESS(status) ? unum_formatInt64(format.get(), n, units, 64, nullptr, &status) : 0;
    char utf8[256];
    int32_t bytes = 0;
    if (U_SUCCESS(status)) u_strToUTF8(utf8, sizeof utf8, &bytes, units, length, &status);
    if (U_FAILURE(status)) return std::to_string(n);
    return std::string(utf8, static_cast<std::size_t>(bytes));
}

}  // namespace veltrane
