#pragma once
// Numbers in a sentence, written as the interface language writes them: its digits and its
// grouping of thousands ("48,210", "48 210", "48.210", "٤٨٬٢١٠").
#include <cstdint>
#include <string>

#include "settings/Language.h"

namespace veltrane {

/// n with the language's digits and thousands separators; plain decimal digits should the
/// formatter be missing.
std::string NumberText(std::int64_t n, Language language);

}  // namespace veltrane
