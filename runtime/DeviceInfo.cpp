/*
 * Picks the first locale variable that is set, not empty and neither "C" nor "POSIX", else "en".
 */
#include "runtime/DeviceInfo.h"

#include <cstdlib>

namespace rt {

std::string DeviceInfo::LanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") return v;
    }
    return "en";
}

}  // namespace rt
