#include "app/Sprites.h"

#include <cstdio>
#include <string>

#include "presentation/Theme.h"
#include "presentation/theme/ValueShapes.h"
#include "runtime/sdl/SpriteRegistry.h"

namespace veltrane {
namespace {

// Eight bytes hold exactly "#rrggbb" and the closing zero: 255, 128, 0 gives "#ff8000". Alpha
// isn't written.
std::string Hex(rt::Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

}  // namespace

std::string LogoSvg() {
    // Taken from Day() and not Current(), so the logo looks the same whichever theme is showing.
    const Palette& p = Theme::Day();
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">)";
    // The stroke is centred on the edge and reaches 2.5 beyond it, from 0.5 to 119.5, so the
    // canvas doesn't clip it.
    svg += R"(<rect x="3" y="3" width="114" height="114" rx="26" fill=")" + Hex(p.surface) + R"(" stroke=")" +
           Hex(p.boardFrame) + R"(" stroke-width="5"/>)";
    for (int i = 0; i < 9; ++i) {
        // Cells 28 wide at a step of 32 leave gaps of 4. For i = 5 the column is 2 and the row 1,
        // so x = 78, y = 46 and the fill is piece[6]. The grid ends at 14 + 64 + 28 = 106, which
        // leaves 14 on both sides.
        const int x = 14 + (i % 3) * 32, y = 14 + (i / 3) * 32;
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
               R"(" width="28" height="28" rx="7" fill=")" + Hex(p.piece[static_cast<size_t>(i + 1)]) + "\"/>";
    }
    svg += "</svg>";
    return svg;
}

namespace {

/// White icons on a 100 x 100 canvas, tinted by the image that shows them.
std::string Icon(const std::string& body) {
    // The body goes in unescaped, so it has to be well-formed SVG elements.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)" + body +
           "</svg>";
}

// A cup on a stem: the achievements.
const char* const kTrophy =
    R"(<path fill="#fff" d="M26,8 L74,8 L74,40 C74,56 63,66 50,66 C37,66 26,56 26,40 Z"/>)"
    R"(<path fill="none" stroke="#fff" stroke-width="8" d="M26,16 L12,16 C10,34 18,42 28,44 M74,16 L88,16 C90,34 82,42 72,44"/>)"
    R"(<rect x="44" y="64" width="12" height="16" fill="#fff"/><rect x="28" y="80" width="44" height="12" rx="4" fill="#fff"/>)";
// An "i" in a ring: the information panel.
const char* const kInfo =
    R"(<circle cx="50" cy="50" r="42" fill="none" stroke="#fff" stroke-width="9"/>)"
    R"(<circle cx="50" cy="29" r="7" fill="#fff"/><rect x="43" y="42" width="14" height="36" rx="5" fill="#fff"/>)";
// Three linked dots: sharing.
const char* const kShare = R"(<path fill="none" stroke="#fff" stroke-width="8" d="M30,50 L70,24 M30,50 L70,76"/>)"
                           R"(<circle cx="28" cy="50" r="14" fill="#fff"/><circle cx="72" cy="22" r="14" fill="#fff"/>)"
                           R"(<circle cx="72" cy="78" r="14" fill="#fff"/>)";

// Three steps of a podium: the leaderboard.
const char* const kPodium =
    R"(<rect x="36" y="14" width="28" height="78" rx="4" fill="#fff"/>)"
    R"(<rect x="6" y="40" width="26" height="52" rx="4" fill="#fff"/><rect x="68" y="56" width="26" height="36" rx="4" fill="#fff"/>)";

// Rising bars over a base line: the statistics.
const char* const kChart =
    R"(<rect x="8" y="86" width="84" height="6" rx="3" fill="#fff"/><rect x="12" y="52" width="16" height="30" rx="3" fill="#fff"/>)"
    R"(<rect x="34" y="36" width="16" height="46" rx="3" fill="#fff"/><rect x="56" y="58" width="16" height="24" rx="3" fill="#fff"/>)"
    R"(<rect x="78" y="16" width="16" height="66" rx="3" fill="#fff"/>)";

// A target, its rings round the middle: practice, aiming at the best move.
const char* const kPractice =
    R"(<circle cx="50" cy="50" r="40" fill="none" stroke="#fff" stroke-width="9"/>)"
    R"(<circle cx="50" cy="50" r="21" fill="none" stroke="#fff" stroke-width="9"/><circle cx="50" cy="50" r="7" fill="#fff"/>)";

}  // namespace

void RegisterGameSprites() {
    rt::sdl::SpriteRegistry::RegisterSvg("veltrane_logo", LogoSvg());
    rt::sdl::SpriteRegistry::RegisterSvg("trophy", Icon(kTrophy));
    rt::sdl::SpriteRegistry::RegisterSvg("info", Icon(kInfo));
    rt::sdl::SpriteRegistry::RegisterSvg("share", Icon(kShare));
    rt::sdl::SpriteRegistry::RegisterSvg("podium", Icon(kPodium));
    rt::sdl::SpriteRegistry::RegisterSvg("chart", Icon(kChart));
    rt::sdl::SpriteRegistry::RegisterSvg("practice", Icon(kPractice));
    rt::sdl::SpriteRegistry::RegisterSvg(theme::kColourAidSprite, theme::kColourAidSvg);
    rt::sdl::SpriteRegistry::RegisterSvg(theme::kCascadePreviewSprite, theme::kCascadePreviewSvg);
    rt::sdl::SpriteRegistry::RegisterSvg(theme::kPreviewArrowSprite, theme::kPreviewArrowSvg);
    for (int value = 1; value <= 9; ++value)
        rt::sdl::SpriteRegistry::RegisterSvg(theme::ValueShapeSprite(value), theme::ValueShapeSvg(value));
}

}  // namespace veltrane
