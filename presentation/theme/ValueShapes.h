#pragma once
// A shape for each value, drawn on the cells with the colour-blind aid on, so that a value is
// told by its shape as well as its colour and number: 1 circle, 2 triangle, 3 square,
// 4 diamond, 5 cross, 6 hexagon, 7 star, 8 heart, 9 crown. SVG on a 100 x 100 view box, white
// where the image colour tints them; the app registers them under ValueShapeSprite(value).
#include <string>

namespace veltrane::theme {

inline constexpr const char* kValueShapeSvg[10] = {
    "",
    R"(<circle cx="50" cy="50" r="36" fill="#fff"/>)",
    R"(<path fill="#fff" d="M50,10 L92,84 L8,84 Z"/>)",
    R"(<rect x="16" y="16" width="68" height="68" rx="6" fill="#fff"/>)",
    R"(<path fill="#fff" d="M50,4 L96,50 L50,96 L4,50 Z"/>)",
    R"(<path fill="#fff" d="M37,8 H63 V37 H92 V63 H63 V92 H37 V63 H8 V37 H37 Z"/>)",
    R"(<path fill="#fff" d="M50,6 L88,28 L88,72 L50,94 L12,72 L12,28 Z"/>)",
    R"(<path fill="#fff" d="M50,4 L61,37 L96,37 L68,58 L78,92 L50,71 L22,92 L32,58 L4,37 L39,37 Z"/>)",
    R"(<path fill="#fff" d="M50,92 L12,54 A22,22 0 0 1 50,22 A22,22 0 0 1 88,54 Z"/>)",
    R"(<path fill="#fff" d="M8,84 L12,26 L32,50 L50,14 L68,50 L88,26 L92,84 Z"/>)",
};

inline std::string ValueShapeSprite(int value) { return "value_shape_" + std::to_string(value); }

inline std::string ValueShapeSvg(int value) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)") +
           kValueShapeSvg[value] + "</svg>";
}

}  // namespace veltrane::theme

namespace veltrane::theme {

/// The colour-blind aid's toggle: three of the shapes together.
inline constexpr const char* kColourAidSprite = "colour_aid";
inline constexpr const char* kColourAidSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<circle cx="28" cy="30" r="20" fill="#fff"/>)"
    R"(<path fill="#fff" d="M72,8 L96,50 L48,50 Z"/>)"
    R"(<rect x="30" y="58" width="40" height="40" rx="4" fill="#fff"/>)"
    R"(</svg>)";

/// The cascade preview's toggle: two cells and the arrow of a merge between them.
inline constexpr const char* kCascadePreviewSprite = "cascade_preview";
inline constexpr const char* kCascadePreviewSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="4" y="58" width="36" height="36" rx="6" fill="none" stroke="#fff" stroke-width="7"/>)"
    R"(<rect x="60" y="6" width="36" height="36" rx="6" fill="#fff"/>)"
    R"(<path fill="#fff" d="M30,62 L58,34 L50,26 L74,22 L70,46 L62,38 L34,66 Z"/>)"
    R"(</svg>)";

/// A merge's arrow on the board while the preview is on: pointing right, turned per merge.
inline constexpr const char* kPreviewArrowSprite = "preview_arrow";
inline constexpr const char* kPreviewArrowSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">)"
    R"(<path fill="#fff" d="M4,22 L62,22 L62,4 L96,30 L62,56 L62,38 L4,38 Z"/>)"
    R"(</svg>)";

}  // namespace veltrane::theme
