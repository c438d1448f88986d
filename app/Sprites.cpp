#include "app/Sprites.h"

#include <cstdio>
#include <string>

#include "presentation/Theme.h"
#include "presentation/theme/ValueShapes.h"
#include "runtime/sdl/SpriteRegistry.h"

namespace veltrane {
namespace {

std::string Hex(rt::Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

}  // namespace

std::string LogoSvg() {
    const Palette& p = Theme::Day();
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">)";
    svg += R"(<rect x="3" y="3" width="114" height="114" rx="26" fill=")" + Hex(p.surface) + R"(" stroke=")" +
           Hex(p.boardFrame) + R"(" stroke-width="5"/>)";
    for (int i = 0; i < 9; ++i) {
        const int x = 14 + (i % 3) * 32, y = 14 + (i / 3) * 32;
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
               R"(" width="28" height="28" rx="7" fill=")" + Hex(p.piece[static_cast<size_t>(i + 1)]) + "\"/>";
    }
    svg += "</svg>";
    return svg;
}

void RegisterGameSprites() {
    rt::sdl::SpriteRegistry::RegisterSvg("veltrane_logo", LogoSvg());
    rt::sdl::SpriteRegistry::RegisterSvg(theme::kColourAidSprite, theme::kColourAidSvg);
    for (int value = 1; value <= 9; ++value)
        rt::sdl::SpriteRegistry::RegisterSvg(theme::ValueShapeSprite(value), theme::ValueShapeSvg(value));
}

}  // namespace veltrane
