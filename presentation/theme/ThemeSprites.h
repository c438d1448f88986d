#pragma once
// Pictures of the day/night toggle as SVG text on a 100 x 100 view box, white where the image
// colour tints them. The app registers them with the renderer under these names.
namespace veltrane::theme {

inline constexpr const char* kSunSprite = "sun";
inline constexpr const char* kMoonSprite = "moon";

inline constexpr const char* kSunSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<circle cx="50" cy="50" r="21" fill="#fff"/>)"
    R"(<path fill="none" stroke="#fff" stroke-width="8" stroke-linecap="round" d="M50,6 L50,18 M50,82 L50,94 M6,50 L18,50 M82,50 L94,50 M19,19 L27,27 M73,73 L81,81 M19,81 L27,73 M73,27 L81,19"/>)"
    R"(</svg>)";

inline constexpr const char* kMoonSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<path fill="#fff" d="M62,8 A42,42 0 1 0 92,66 A34,34 0 1 1 62,8 Z"/>)"
    R"(<circle cx="76" cy="22" r="4" fill="#fff"/><circle cx="88" cy="40" r="3" fill="#fff"/>)"
    R"(</svg>)";

}  // namespace veltrane::theme
