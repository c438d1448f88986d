#pragma once
// Facts about the device and the app that the game reads.
#include <string>

namespace rt {

struct DeviceInfo {
    /// Interface language as a locale name, e.g. "pt_BR.UTF-8" or "de".
    std::string language = "en";
    /// The app's version text, from the build.
#ifdef VELTRANE_VERSION_TEXT
    std::string appVersion = VELTRANE_VERSION_TEXT;
#else
    std::string appVersion = "1.0";
#endif
    /// The system the game runs on, as analytics name it ("Linux" on this desktop build).
#if defined(__ANDROID__)
    std::string platformName = "Android";
#elif defined(__linux__)
    std::string platformName = "Linux";
#elif defined(_WIN32)
    std::string platformName = "Windows";
#elif defined(__APPLE__)
    std::string platformName = "macOS";
#else
    std::string platformName = "Desktop";
#endif
    int screenWidth = 1080;
    int screenHeight = 1920;

    /// The language from the environment's locale (LC_ALL, LC_MESSAGES, LANG).
    static std::string LanguageFromEnvironment();
};

}  // namespace rt
